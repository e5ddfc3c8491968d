/*
 * Feeds raw bytes to the scene loader as text and exercises what loads; Setup must register the
 * component types before the first RunOne, which the libFuzzer entry points at the end do.
 */
#include "SceneLoaderFuzz.h"

#include <string_view>

#include "FuzzComponents.h"
#include "engine/serialization/SceneLoader.h"

namespace fuzz {

void Setup() { RegisterFuzzComponents(); }

bool RunOne(const std::uint8_t* data, std::size_t size) {
  engine::Scene scene;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::SceneLoadResult loaded;
  try {
    loaded = engine::SceneLoader::LoadText(scene, text, "fuzz.json");
  } catch (const engine::SceneLoadError&) {
    return false;
  }
  int clones = 0;
  // The count rises only after TryGet succeeds, so dead templates use up no turn: of six live
  // ones, the first four are cloned.
  for (const auto& t : loaded.templates)
    if (auto* source = t.TryGet(); source && clones++ < 4) scene.Clone(*source);
  scene.Step(engine::Scene::kHeadlessFrameDelta);
  return true;
}

}  // namespace fuzz

#ifdef BOOKSHOP_LIBFUZZER
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The result is dropped because a refused input is a normal outcome, not a failure.
  fuzz::RunOne(data, size);
  return 0;
}
#endif
