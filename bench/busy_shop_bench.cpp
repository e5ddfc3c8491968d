// The shop as it runs in a busy game (bench/support/BusyShop.h): customers walking, taking books
// and queueing, the shelves kept stocked. One iteration is one headless frame of 1/60 s, timed on
// its own, so the counters show the spread:
//   median_us, p99_us  wall time of one frame
//   game_s_per_s       game seconds per wall second over the timed frames (the headless speed)
//   customers          customers in the shop, averaged over the timed frames (min_customers: fewest)
// Cases: flowing (clerk bought: customers buy, pay and leave; 8 to 14 of them at a time), crowding
// (no clerk: all 20 gather at the cash point), idle (the shipped shop, a fresh game, no input).
// Goals (Release, median): a busy frame within 15 us in both cases; 1,000 game seconds per second.
//
// Instructions per frame, a figure that does not depend on the machine: run under callgrind,
// counting only inside the timed frame, and divide the total by the frames run:
//   valgrind --tool=callgrind --callgrind-out-file=/tmp/busy.out --toggle-collect='bench::TimedFrame*'
//     build/release/bench/busy_shop_bench --benchmark_filter='case:2'      (all on one line)
//   callgrind_annotate /tmp/busy.out | head    # "PROGRAM TOTALS" / frames (3,600 per case)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "support/BusyShop.h"

namespace bench {

constexpr int kTimedFrames = 3600;  // one minute of play

// Out of line, so that callgrind can count inside it alone.
[[gnu::noinline]] void TimedFrame(BusyShop& shop) { shop.Frame(); }

namespace {

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

void BM_BusyShop(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  const auto shopCase = static_cast<ShopCase>(state.range(0));
  BusyShop shop(shopCase);
  if (!shop.WarmUp()) {
    state.SkipWithError("the crowd never reached 20 customers");
    return;
  }
  std::vector<double> frameUs;
  frameUs.reserve(kTimedFrames);
  long long customers = 0;
  int fewest = BusyShop::kCustomerLimit;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    TimedFrame(shop);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    frameUs.push_back(seconds * 1e6);
    const int count = shop.CustomerCount();
    customers += count;
    fewest = std::min(fewest, count);
  }
  double wallUs = 0;
  for (double us : frameUs) wallUs += us;
  const double frames = static_cast<double>(frameUs.size());
  state.counters["median_us"] = Quantile(frameUs, 0.5);
  state.counters["p99_us"] = Quantile(frameUs, 0.99);
  state.counters["game_s_per_s"] = frames * static_cast<double>(engine::Scene::kHeadlessFrameDelta) / wallUs;
  state.counters["customers"] = static_cast<double>(customers) / frames;
  state.counters["min_customers"] = fewest;
  state.SetLabel(ShopCaseName(shopCase));
}
BENCHMARK(BM_BusyShop)
    ->ArgName("case")
    ->Arg(static_cast<int>(ShopCase::Flowing))
    ->Arg(static_cast<int>(ShopCase::Crowding))
    ->Arg(static_cast<int>(ShopCase::Idle))
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
