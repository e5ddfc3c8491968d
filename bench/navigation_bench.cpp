// Walkable-surface rebuilds and crowd steps on a shop-sized layout.
//
// The shop: a 24 x 16 m floor with 25 obstacles (1 x 1 m to 2 x 1 m, 2 m tall) on a 5 x 5 grid.
// Goals (Release): a rebuild within 5 ms, one crowd step of 20 walking agents within 40 us.
#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>
#include <random>
#include <vector>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"

namespace {

using namespace engine;

constexpr float kHalfWidth = 12.0f;  // x
constexpr float kHalfDepth = 8.0f;   // z
constexpr int kAgents = 20;

NavMeshInput Shop() {
  NavMeshInput input;
  input.floors.push_back({{0, -0.1f, 0}, {kHalfWidth, 0.1f, kHalfDepth}});
  const float halfLengths[] = {0.5f, 0.75f, 1.0f};
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      const float x = -9.6f + 4.8f * i;
      const float z = -6.4f + 3.2f * j;
      input.obstacles.push_back({{x, 1.0f, z}, {halfLengths[(i + j) % 3], 1.0f, 0.5f}});
    }
  }
  return input;
}

NavMesh Build(const NavMeshInput& input, const NavMeshSettings& settings) {
  NavMeshBuildResult result = NavMesh::Build(input, settings);
  if (!result) throw std::runtime_error(result.error);
  return std::move(*result.mesh);
}

Vector3 RandomSurfacePoint(const NavMesh& mesh, std::mt19937& rng) {
  std::uniform_real_distribution<float> x(-kHalfWidth, kHalfWidth), z(-kHalfDepth, kHalfDepth);
  for (;;) {
    if (const std::optional<Vector3> p = mesh.FindNearestPoint({x(rng), 0, z(rng)}, {0.5f, 1, 0.5f})) return *p;
  }
}

// 20 agents on the shop, each walking to a random point.
struct WalkingCrowd {
  std::mt19937 rng{7};
  NavCrowd crowd;
  std::vector<NavAgentId> agents;

  explicit WalkingCrowd(NavMesh mesh) : crowd(std::move(mesh)) {
    NavAgentParams params;
    params.maxSpeed = 3.0f;
    params.stoppingDistance = 0.3f;
    for (int i = 0; i < kAgents; ++i) {
      agents.push_back(crowd.AddAgent(RandomSurfacePoint(crowd.Mesh(), rng), params));
      crowd.SetDestination(agents.back(), RandomSurfacePoint(crowd.Mesh(), rng));
    }
  }
  // Sends every agent that has arrived to a new random point.
  void Retarget() {
    for (NavAgentId id : agents)
      if (crowd.Velocity(id) == Vector3::Zero()) crowd.SetDestination(id, RandomSurfacePoint(crowd.Mesh(), rng));
  }
};

void BM_BuildSurface(benchmark::State& state) {
  const NavMeshInput input = Shop();
  NavMeshSettings settings;
  settings.partition = static_cast<NavPartition>(state.range(0));
  int polygons = 0;
  for (auto _ : state) {
    NavMesh mesh = Build(input, settings);
    polygons = mesh.PolygonCount();
    benchmark::DoNotOptimize(mesh);
  }
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildSurface)
    ->ArgName("partition")
    ->Arg(static_cast<int>(NavPartition::Watershed))
    ->Arg(static_cast<int>(NavPartition::Monotone))
    ->Unit(benchmark::kMillisecond);

// For comparison: Recast's usual detail settings (height samples every 6 cells, error 1 cell,
// watershed regions) on the same grid.
void BM_BuildSurfaceWithHeightDetail(benchmark::State& state) {
  const NavMeshInput input = Shop();
  NavMeshSettings settings;
  settings.partition = NavPartition::Watershed;
  settings.detailSampleDistance = 6 * settings.cellSize;
  settings.detailSampleMaxError = settings.cellHeight;
  for (auto _ : state) benchmark::DoNotOptimize(Build(input, settings));
}
BENCHMARK(BM_BuildSurfaceWithHeightDetail)->Unit(benchmark::kMillisecond);

// What the game's rebuild tick costs: a new surface, and the walking crowd moved onto it.
void BM_RebuildSurfaceUnderWalkingCrowd(benchmark::State& state) {
  const NavMeshInput input = Shop();
  const NavMeshSettings settings;
  WalkingCrowd walkers(Build(input, settings));
  for (int i = 0; i < 60; ++i) walkers.crowd.Update(1.0f / 60);
  for (auto _ : state) walkers.crowd.Rebuild(Build(input, settings));
}
BENCHMARK(BM_RebuildSurfaceUnderWalkingCrowd)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate20Agents(benchmark::State& state) {
  WalkingCrowd walkers(Build(Shop(), NavMeshSettings{}));
  for (int i = 0; i < 120; ++i) walkers.crowd.Update(1.0f / 60);  // paths found, agents under way
  int frame = 0;
  for (auto _ : state) {
    walkers.crowd.Update(1.0f / 60);
    if (++frame % 60 == 0) {
      state.PauseTiming();
      walkers.Retarget();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_CrowdUpdate20Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
