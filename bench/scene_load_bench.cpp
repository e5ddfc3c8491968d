// Loading a shop-sized scene file: 500 objects nested four levels deep, each with two or three
// components whose fields cover values, lists, records and references to other objects, plus a
// few templates. The text is generated once; each iteration loads it into a fresh scene (the
// scene's construction and teardown are not timed).
//   Goal (Release): at most 10 ms per load.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/serialization/SceneLoader.h"

namespace {

using namespace engine;

enum class Stock { Blank = 0, Printed = 1, Money = 2 };

}  // namespace

ENGINE_ENUM_NAMES(Stock, {Stock::Blank, "Blank"}, {Stock::Printed, "Printed"}, {Stock::Money, "Money"})

namespace {

struct Step {
  Vector3 point;
  float seconds = 0;
  template <class V>
  void Fields(V& v) {
    v("point", point);
    v("seconds", seconds);
  }
};

class Zone : public Component {
 public:
  int capacity = 0;
  float productionSec = 5;
  bool upgraded = false;
  std::string saveKey;
  Stock stock = Stock::Blank;
  Color tint;
  template <class V>
  void Fields(V& v) {
    v("capacity", capacity);
    v("productionSec", productionSec);
    v("upgraded", upgraded);
    v("saveKey", saveKey);
    v("stock", stock);
    v("tint", tint);
  }
};

class Path : public Component {
 public:
  std::vector<Step> steps;
  Ref<Transform> exit;
  template <class V>
  void Fields(V& v) {
    v("steps", steps);
    v("exit", exit);
  }
};

class Link : public Component {
 public:
  Ref<SceneObject> target;
  Ref<Zone> zone;
  std::vector<Ref<Zone>> zones;
  int created = 0;
  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("zone", zone);
    v("zones", zones);
  }
  void OnCreate() override { ++created; }
};

constexpr int kObjects = 500;

// Appends `parts` to `out` (appending, rather than adding strings, keeps the text building cheap).
template <class... Parts>
void Append(std::string& out, const Parts&... parts) {
  (out.append(parts), ...);
}

// Object i has id "o<i>" and a Zone; ids below i already exist in the file, so references
// point back and forward alike.
void AppendObject(std::string& out, int& next, int depth) {
  const int i = next++;
  const std::string id = std::to_string(i);
  const std::string other = std::to_string((i * 31 + 7) % kObjects);
  Append(out, "{\"id\":\"o", id, "\",\"name\":\"Object ", id, "\",\"tag\":\"", i % 7 == 0 ? "Player" : "Untagged",
         "\",\"active\":", i % 11 == 5 ? "false" : "true", ",\"position\":[", std::to_string(i % 13), ",0,",
         std::to_string(i % 17), "],\"rotation\":[0,", std::to_string(i * 7 % 360), ",0],\"scale\":[1,1,1]");
  Append(out, ",\"components\":[{\"type\":\"BenchZone\",\"fields\":{\"capacity\":", std::to_string(i % 40),
         ",\"productionSec\":2.5,\"upgraded\":", i % 2 ? "true" : "false", ",\"saveKey\":\"shelf", id,
         "\",\"stock\":\"Printed\",\"tint\":[0.2,0.4,0.6]}}");
  Append(out, ",{\"type\":\"BenchLink\",\"fields\":{\"target\":{\"ref\":\"o", other, "\"},\"zone\":{\"ref\":\"o", other,
         "\",\"component\":\"BenchZone\"},\"zones\":[{\"ref\":\"o", id, "\"},{\"ref\":\"book\"}]}}");
  if (i % 3 == 0)
    Append(out, ",{\"type\":\"BenchPath\",\"fields\":{\"exit\":{\"ref\":\"o", other,
           "\"},\"steps\":[{\"point\":[0,0,1],\"seconds\":0.5},{\"point\":[1,0,1]},{\"point\":[1,0,2],\"seconds\":1}]}}");
  out += "]";
  // Four levels: 20 roots of 25 objects each (1 + 4 + 4 * 5 = 25).
  const int children = depth == 0 ? 4 : depth == 1 ? 5 : 0;
  if (children > 0) {
    out += ",\"children\":[";
    for (int c = 0; c < children && next < kObjects; ++c) {
      if (c > 0) out += ",";
      AppendObject(out, next, depth + 1);
    }
    out += "]";
  }
  out += "}";
}

std::string SceneText() {
  std::string text =
      "{\"templates\":[{\"id\":\"book\",\"components\":[{\"type\":\"BenchZone\",\"fields\":{\"capacity\":1}},"
      "{\"type\":\"BenchLink\",\"fields\":{\"zone\":{\"ref\":\"book\"},\"target\":{\"ref\":\"o0\"}}}],"
      "\"children\":[{\"id\":\"cover\"}]}],\"objects\":[";
  int next = 0;
  while (next < kObjects) {
    if (next > 0) text += ",";
    AppendObject(text, next, 0);
  }
  text += "]}";
  return text;
}

void BM_LoadScene(benchmark::State& state) {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<Zone>("BenchZone");
  registry.Register<Path>("BenchPath");
  registry.Register<Link>("BenchLink");
  const std::string text = SceneText();
  std::size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<Scene>();
    state.ResumeTiming();
    SceneLoadResult loaded = SceneLoader::LoadText(*scene, text, "bench.json");
    objects = loaded.byId.size();
    benchmark::DoNotOptimize(loaded);
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["text_kb"] = static_cast<double>(text.size()) / 1024.0;
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace
