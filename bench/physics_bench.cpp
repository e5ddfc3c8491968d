// The trigger overlap pass of one fixed step, in a shop of shelves, books, coins and customers,
// with a share of them walking each step, so the pair set keeps changing.
//
// Figures: time of CollisionWorld::Step alone (manual timing: the moves between steps are not
// counted), pairs and events per step, and heap allocations per step (should be 0). "cold" runs
// sweep 2 MB of other memory before each step, as a frame of other work would, so the world's
// data is no longer in the core's own caches.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "engine/physics/CollisionWorld.h"

namespace {

// Counts every heap allocation of the program, so the steady-state claim is measured.
std::size_t gAllocations = 0;

}  // namespace

// Out of line, so the compiler does not pair the inlined malloc with a sized delete and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

struct Walker {
  ColliderId id;
  CollisionShape shape;
  Vector3 velocity;  // metres per second
};

class Shop {
 public:
  Shop(int colliders, int triggers, float width, float depth, int movingPercent)
      : halfX_(width / 2), halfZ_(depth / 2) {
    world_.Add(BoxShape{{0, -0.1f, 0}, {halfX_, 0.1f, halfZ_}, Quaternion::Identity()}, false);  // floor
    for (int i = 0; i < triggers; ++i) {
      world_.Add(BoxShape{Spot(0.1f), {Uniform(0.75f, 1.5f), 0.5f, Uniform(0.75f, 1.5f)}, Quaternion::Identity()}, true);
    }
    for (int i = 1; i < colliders; ++i) {
      const int kind = i % 20;
      CollisionShape shape;
      if (kind < 3) {  // shelves
        shape = BoxShape{Spot(1), {1, 1, 0.25f}, Quaternion::Euler(0, 90.0f * (i % 2), 0)};
      } else if (kind < 13) {  // books lying about
        shape = BoxShape{Spot(Uniform(0.05f, 1.5f)), {0.12f, 0.03f, 0.16f}, Quaternion::Euler(0, Uniform(0, 360), 0)};
      } else if (kind < 16) {  // coins
        shape = SphereShape{Spot(0.05f), 0.08f};
      } else {  // customers and the character
        shape = CapsuleShape{Spot(0.9f), 0.3f, 1.8f, Quaternion::Identity()};
      }
      const ColliderId id = world_.Add(shape, false);
      if (Uniform(0, 100) < static_cast<float>(movingPercent)) {
        const float angle = Uniform(0, 6.2831853f);
        walkers_.push_back({id, shape, Vector3{std::cos(angle), 0, std::sin(angle)} * 1.5f});
      }
    }
  }

  // Moves every walker by one 20 ms step, turning back at the walls.
  void Walk() {
    constexpr float kStep = 0.02f;
    for (Walker& w : walkers_) {
      std::visit(
          [&](auto& s) {
            s.center += w.velocity * kStep;
            if (std::fabs(s.center.x) > halfX_) w.velocity.x = -w.velocity.x;
            if (std::fabs(s.center.z) > halfZ_) w.velocity.z = -w.velocity.z;
          },
          w.shape);
      world_.SetShape(w.id, w.shape);
    }
  }

  CollisionWorld& World() { return world_; }
  std::size_t Walkers() const { return walkers_.size(); }

 private:
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  Vector3 Spot(float height) { return {Uniform(-halfX_, halfX_), height, Uniform(-halfZ_, halfZ_)}; }

  std::mt19937 random_{17};
  float halfX_, halfZ_;
  CollisionWorld world_;
  std::vector<Walker> walkers_;
};

// Args: colliders (the floor included), triggers, shop width and depth in metres, share of the
// colliders that move every step (percent), cold caches (0 or 1).
void BM_OverlapPass(benchmark::State& state) {
  Shop shop(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<float>(state.range(2)),
            static_cast<float>(state.range(3)), static_cast<int>(state.range(4)));
  std::size_t events = 0, inside = 0;
  const TriggerCallback count = [&](const TriggerEvent& e) {
    ++events;
    e.kind == TriggerEventKind::Entered ? ++inside : --inside;
  };
  // Warm up until the buffers have reached their working size.
  for (int i = 0; i < 200; ++i) {
    shop.Walk();
    shop.World().Step(count);
  }
  events = 0;
  std::size_t pairs = 0, allocations = 0;
  const bool cold = state.range(5) != 0;
  std::vector<std::uint8_t> otherWork(cold ? 2 << 20 : 0, 1);
  for (auto _ : state) {
    shop.Walk();
    for (std::size_t i = 0; i < otherWork.size(); i += 64) ++otherWork[i];
    benchmark::DoNotOptimize(otherWork.data());
    const std::size_t allocationsBefore = gAllocations;
    const auto start = std::chrono::steady_clock::now();
    shop.World().Step(count);
    const auto end = std::chrono::steady_clock::now();
    allocations += gAllocations - allocationsBefore;
    pairs += inside;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["walkers"] = static_cast<double>(shop.Walkers());
  state.counters["pairs"] = static_cast<double>(pairs) / steps;
  state.counters["events/step"] = static_cast<double>(events) / steps;
  state.counters["allocs/step"] = static_cast<double>(allocations) / steps;
}
BENCHMARK(BM_OverlapPass)
    ->ArgNames({"colliders", "triggers", "width", "depth", "moving%", "cold"})
    ->Args({300, 40, 24, 16, 30, 0})       // today's shop: customers, the character, what they carry
    ->Args({300, 40, 24, 16, 100, 0})      // the same with everything moving
    ->Args({3000, 400, 76, 50, 30, 0})     // ten times the floor, the same density of everything
    ->Args({3000, 400, 76, 50, 100, 0})
    ->Args({3000, 40, 24, 16, 30, 0})      // ten times as crowded, the same zones
    ->Args({300, 40, 24, 16, 30, 1})
    ->Args({3000, 400, 76, 50, 30, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The cost of moving one collider, paid once per moving object per step.
void BM_SetShape(benchmark::State& state) {
  Shop shop(300, 40, 24, 16, 30);
  for (auto _ : state) shop.Walk();
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(shop.Walkers()));
}
BENCHMARK(BM_SetShape)->Unit(benchmark::kMicrosecond);

}  // namespace
