#include "engine/serialization/SceneLoader.h"

#include <exception>
#include <new>
#include <vector>

#include "engine/serialization/detail/JsonFieldReader.h"
#include "engine/serialization/detail/SceneFile.h"
#include "engine/serialization/detail/ScenePlanner.h"

namespace engine {
namespace {

using detail::JsonFieldReader;
using detail::ScenePlan;

// Checks every field of every component and writes the values into the detached instances.
void DecodeFields(const ScenePlan& plan) {
  JsonFieldReader reader(JsonFieldReader::Mode::Decode, plan);
  for (const auto& object : plan.objects)
    for (const auto& component : object.components) {
      try {
        reader.Read(object, component);
      } catch (const SceneLoadError&) {
        throw;
      } catch (const std::exception& e) {  // a list too long to allocate, a throwing Fields()
        throw SceneLoadError(plan.file + ": " + detail::ObjectLabel(object) + " component " + component.type->name +
                             ": " + e.what());
      }
    }
}

// Creates what the accepted plan describes. Runs inside the caller's batch: no creation callback
// runs before every reference is bound.
SceneLoadResult Create(Scene& scene, const ScenePlan& plan) {
  std::vector<SceneObject*> created;
  created.reserve(plan.objects.size());
  SceneLoadResult result;
  for (const auto& p : plan.objects) {
    Transform* parent = p.parent >= 0 ? &created[static_cast<std::size_t>(p.parent)]->GetTransform() : nullptr;
    SceneObject& o = p.isTemplate && !parent ? scene.CreateTemplate(p.name) : scene.CreateObject(p.name, parent);
    created.push_back(&o);
    o.SetTag(p.tag);
    // Before the components are added, so an inactive object's components wait for activation.
    if (!p.active) o.SetActive(false);
    Transform& t = o.GetTransform();
    t.SetLocalPosition(p.position);
    t.SetLocalEulerAngles(p.rotation);
    t.SetLocalScale(p.scale);
    for (const auto& c : p.components) o.AddComponent(c.instance);
    if (!p.id.empty()) result.byId.emplace(p.id, Ref<SceneObject>(o));
    if (!parent) (p.isTemplate ? result.templates : result.roots).emplace_back(o);
  }
  JsonFieldReader binder(JsonFieldReader::Mode::Bind, plan, created);
  for (const auto& object : plan.objects)
    for (const auto& component : object.components) binder.Read(object, component);
  if (plan.fixedStep) scene.GetClock().SetFixedStep(*plan.fixedStep);
  return result;
}

}  // namespace

SceneLoadResult SceneLoader::LoadText(Scene& scene, std::string_view text, std::string_view displayName) {
  const std::string file(displayName);
  const detail::JsonDocument document = detail::ParseSceneJson(text, file);
  ScenePlan plan = detail::PlanScene(document.Root(), file);
  DecodeFields(plan);

  scene.BeginBatch();
  struct BatchGuard {
    Scene& scene;
    ~BatchGuard() { scene.EndBatch(); }
  };
  SceneLoadResult result;
  {
    BatchGuard guard{scene};
    result = Create(scene, plan);
  }  // the creation callbacks run here, in execution order
  return result;
}

SceneLoadResult SceneLoader::LoadFile(Scene& scene, const std::string& path) {
  try {
    const std::string text = detail::ReadSceneFile(path);
    return LoadText(scene, text, path);
  } catch (const std::bad_alloc&) {
    // The scene then holds whatever creation had made before memory ran out.
    throw SceneLoadError(path + ": not enough memory to load the scene file");
  }
}

}  // namespace engine
