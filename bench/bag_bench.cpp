// One re-layout of a 100-item stack: the part of every add or pop that runs before it returns —
// each item re-parented under the stack keeping its world pose, its move and its turn started
// (200 tweens) and the wait on all of them set up. Measured through TryAddItem onto 99 items, so
// the stack's own checks are included. Goal (Release): at most 30 us.
//
// Only that call is timed (manual time). Between iterations, untimed, the added item is popped
// again and the frames run until every tween has landed, so each iteration starts from a settled
// stack with no tweens pending, as after a quiet moment in play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/GameComponents.h"
#include "game/items/Bag.h"
#include "game/items/BlankBook.h"

namespace {

// Scene data for the stack: accept every kind (the list is a private serialized field).
class AcceptEveryKind final : public engine::FieldVisitor {
 public:
  void Visit(const char*, bool&) override {}
  void Visit(const char*, int&) override {}
  void Visit(const char*, float&) override {}
  void Visit(const char*, std::string&) override {}
  void Visit(const char*, engine::Vector2&) override {}
  void Visit(const char*, engine::Vector3&) override {}
  void Visit(const char*, engine::Color&) override {}
  void VisitEnum(const char* name, engine::EnumField& f) override {
    if (!name) f.value = next_++;
  }
  void VisitRef(const char*, engine::RefField&) override {}
  void VisitList(const char* name, engine::ListField& f) override {
    if (std::strcmp(name, "itemTypes") != 0) return;
    f.Resize(3);
    for (std::size_t i = 0; i < 3; ++i) f.VisitElement(i, *this);
  }
  void VisitRecord(const char*, engine::RecordField&) override {}

 private:
  int next_ = 0;
};

void Settle(engine::Scene& scene) {
  for (int i = 0; i < 8; ++i) scene.Step(engine::Scene::kHeadlessFrameDelta);
}

void BM_RelayoutOf100Items(benchmark::State& state) {
  RegisterGameComponents();
  engine::Scene scene;
  scene.Step(engine::Scene::kHeadlessFrameDelta);

  scene.BeginBatch();
  engine::SceneObject& holder = scene.CreateObject("character");
  engine::SceneObject& slot0 = scene.CreateObject("slot 0", &holder.GetTransform());
  slot0.GetTransform().SetLocalPosition({0, 1, -0.5f});
  Bag& bag = holder.AddComponent<Bag>();
  bag.initialTransform = slot0.GetTransform();
  bag.maxCount = 101;
  AcceptEveryKind kinds;
  bag.Fields(kinds);
  scene.EndBatch();

  for (int i = 0; i < 99; ++i) {
    BlankBook& book = scene.CreateObject("book").AddComponent<BlankBook>();
    bag.TryAddItem(book).Forget();
  }
  BlankBook& extra = scene.CreateObject("extra").AddComponent<BlankBook>();
  Settle(scene);

  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::Task<bool> added = bag.TryAddItem(extra);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());

    if (bag.Count() != 100) state.SkipWithError("the stack did not take the item");
    bag.TryPopItem().task.Forget();
    Settle(scene);
    if (!added.IsCompleted()) state.SkipWithError("the re-layout did not end");
  }
}
BENCHMARK(BM_RelayoutOf100Items)->UseManualTime()->Unit(benchmark::kMicrosecond);

// RefreshSize at the largest capacity a save or scene can hold (2^31 - 1), as the character runs it
// at start-up from an edited "YourCapacityLevel": the turns of slots no item has used are not drawn
// ahead, so this costs what a capacity of 65 536 costs. Goal (Release): at most 1 ms.
void BM_RefreshSizeAtTheLargestCapacity(benchmark::State& state) {
  RegisterGameComponents();
  engine::Scene scene;
  scene.Step(engine::Scene::kHeadlessFrameDelta);
  Bag& bag = scene.CreateObject("character").AddComponent<Bag>();
  bag.maxCount = INT_MAX;
  for (auto _ : state) bag.RefreshSize();
}
BENCHMARK(BM_RefreshSizeAtTheLargestCapacity)->Unit(benchmark::kMicrosecond);

}  // namespace
