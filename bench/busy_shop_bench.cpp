// The shop as it runs in a busy game (bench/support/BusyShop.h): customers walking, taking books
// and queueing, the shelves kept stocked. One iteration is one headless frame of 1/60 s, timed on
// its own, so the counters show the spread:
//   median_us, p99_us  wall time of one frame
//   mean_us            the average frame; the crowd steps on every other frame of 1/60 s, so the
//                      frames come in two kinds and the median lands between them: read the mean
//   game_s_per_s       game seconds per wall second over the timed frames (the headless speed)
//   customers          customers in the shop, averaged over the timed frames (min_customers: fewest)
//   queued             customers in the cashier's queue, averaged over the timed frames
//   stay_s, left       how long the customers that left during the timed frames had been in the
//                      shop, and how many left: with `queued`, the flow the player sees, which a
//                      change to the crowd must keep
// Cases: flowing (clerk bought: customers buy, pay and leave; 8 to 14 of them at a time), crowding
// (no clerk: all 20 gather at the cash point), idle (the shipped shop, a fresh game, no input).
// Goals (Release): a busy frame within 15 us in both cases; 1,000 game seconds per second.
//
// Instructions per frame, a figure that does not depend on the machine: run under callgrind,
// counting only inside the timed frame, and divide the total by the frames run:
//   valgrind --tool=callgrind --callgrind-out-file=/tmp/busy.out --toggle-collect='bench::TimedFrame*'
//     build/release/bench/busy_shop_bench --benchmark_filter='case:2'      (all on one line)
//   callgrind_annotate /tmp/busy.out | head    # "PROGRAM TOTALS" / frames (3,600 per case)
// The anchor, BM_RawDetourCrowd: DetourCrowd alone, driven by hand, on the shop's walkable surface
// with the same customers (place, speed, destination) as the busy shop holds after its warm-up and
// the settings the game gives Detour; one iteration is one frame of 1/60 s, and as in the game
// every other one steps the crowd by NavigationSystem::kCrowdStep. It shows what Detour itself
// costs for these agents. Count it with --toggle-collect='bench::TimedRawUpdate*'.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <DetourCrowd.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/navigation/detail/NavMeshDetour.h"
#include "support/BusyShop.h"

namespace bench {

constexpr int kTimedFrames = 3600;  // one minute of play

// Out of line, so that callgrind can count inside them alone.
[[gnu::noinline]] void TimedFrame(BusyShop& shop) { shop.Frame(); }
[[gnu::noinline]] void TimedRawUpdate(dtCrowd& crowd) {
  static constexpr float kStep = engine::MicrosToSeconds(engine::NavigationSystem::kCrowdStep);
  static bool stepNow = false;
  stepNow = !stepNow;
  if (stepNow) crowd.update(kStep, nullptr);
}

namespace {

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

// The shop of the benchmark's case, warmed up; nothing (the benchmark skipped) when it never got busy.
std::unique_ptr<BusyShop> StartShop(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  auto shop = std::make_unique<BusyShop>(static_cast<ShopCase>(state.range(0)));
  if (shop->WarmUp()) return shop;
  state.SkipWithError("the crowd never reached 20 customers");
  return nullptr;
}

// Runs `step` once per iteration, each timed on its own (manual time), and `after` untimed after
// it; sets median_us and p99_us and returns the total in microseconds.
template <class Step, class After>
double TimeEachIteration(benchmark::State& state, Step step, After after) {
  std::vector<double> times;
  times.reserve(kTimedFrames);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    times.push_back(seconds * 1e6);
    after();
  }
  state.counters["median_us"] = Quantile(times, 0.5);
  state.counters["p99_us"] = Quantile(times, 0.99);
  double total = 0;
  for (double us : times) total += us;
  state.counters["mean_us"] = times.empty() ? 0 : total / static_cast<double>(times.size());
  return total;
}

void BM_BusyShop(benchmark::State& state) {
  const std::unique_ptr<BusyShop> shop = StartShop(state);
  if (!shop) return;
  long long customers = 0;
  long long queued = 0;
  int fewest = BusyShop::kCustomerLimit;
  shop->Observe();
  const double wallUs = TimeEachIteration(
      state, [&] { TimedFrame(*shop); },
      [&] {
        const int count = shop->CustomerCount();  // a walk over the whole scene: not part of the frame
        customers += count;
        fewest = std::min(fewest, count);
        queued += shop->QueuedCount();
        shop->Observe();
      });
  const double frames = static_cast<double>(state.iterations());
  state.counters["game_s_per_s"] = frames * static_cast<double>(engine::Scene::kHeadlessFrameDelta) / wallUs;
  state.counters["customers"] = static_cast<double>(customers) / frames;
  state.counters["min_customers"] = fewest;
  state.counters["queued"] = static_cast<double>(queued) / frames;
  const BusyShop::Flow flow = shop->CustomerFlow();
  state.counters["stay_s"] = flow.meanStaySeconds;
  state.counters["left"] = flow.left;
  state.SetLabel(ShopCaseName(static_cast<ShopCase>(state.range(0))));
}
BENCHMARK(BM_BusyShop)
    ->ArgName("case")
    ->Arg(static_cast<int>(ShopCase::Flowing))
    ->Arg(static_cast<int>(ShopCase::Crowding))
    ->Arg(static_cast<int>(ShopCase::Idle))
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

struct CrowdDeleter {
  void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};

// The customers of `shop` as they stand now, in a DetourCrowd of their own with the game's
// settings (engine/navigation/NavCrowd.cpp): 64 agents sized for 1 m, low-quality adaptive
// avoidance, an 8-radius neighbour range, and a standing agent held without a move target or
// neighbours. (The game also leaves out the shortcut search of an agent that sees its end
// ahead; that changes from step to step, so the anchor keeps it on.)
std::unique_ptr<dtCrowd, CrowdDeleter> RawCrowdOf(BusyShop& shop) {
  engine::Scene& scene = shop.Session().Scene();
  const auto& mesh = engine::navdetail::DetourAccess::Of(*scene.System<engine::NavigationSystem>().Mesh());
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
  crowd->init(64, 1.0f, mesh.mesh.get());
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  for (engine::NavAgent* agent : scene.FindAll<engine::NavAgent>()) {
    dtCrowdAgentParams p{};
    p.radius = agent->radius;
    p.height = 2.0f;
    p.maxAcceleration = agent->acceleration;
    p.maxSpeed = agent->Speed();
    p.collisionQueryRange = agent->Speed() > 0 ? agent->radius * 8 : 1e-3f;
    p.pathOptimizationRange = agent->radius * 30;
    p.separationWeight = 2;
    if (p.maxSpeed > 0)
      p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                      DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
    float at[3];
    engine::navdetail::ToFloats(agent->GetTransform().Position(), at);
    const int index = crowd->addAgent(at, &p);
    if (p.maxSpeed == 0 || !agent->Destination()) continue;
    if (const auto target = mesh.Nearest(*agent->Destination(), engine::NavMesh::kDefaultSearchExtents)) {
      float to[3];
      engine::navdetail::ToFloats(target->position, to);
      crowd->requestMoveTarget(index, target->polygon, to);
    }
  }
  return crowd;
}

void BM_RawDetourCrowd(benchmark::State& state) {
  const std::unique_ptr<BusyShop> shop = StartShop(state);
  if (!shop) return;
  const auto crowd = RawCrowdOf(*shop);
  TimeEachIteration(state, [&] { TimedRawUpdate(*crowd); }, [] {});
  int agents = 0;
  for (int i = 0; i < crowd->getAgentCount(); ++i) agents += crowd->getAgent(i)->active ? 1 : 0;
  state.counters["agents"] = agents;
  state.SetLabel(ShopCaseName(static_cast<ShopCase>(state.range(0))));
}
BENCHMARK(BM_RawDetourCrowd)
    ->ArgName("case")
    ->Arg(static_cast<int>(ShopCase::Flowing))
    ->Arg(static_cast<int>(ShopCase::Crowding))
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
