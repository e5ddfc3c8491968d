// The game's per-second progress save: each simulated second a Set of a changed 2 KB value under
// one key, then Save(), in a fresh temporary folder. Every save is timed on its own, so the counters
// show the spread (median, p99, max) and not only the mean.
//   /600  ten minutes of play. Goals (Release): median <= 50 us, no save over 2 ms.
//   /4200 seventy minutes: includes the one save that checkpoints the WAL (see PersistentStore.h),
//         so its max shows the size of that spike.
// The saves run back to back, not one per second. What real time would add is the kernel's
// writeback of dirty pages older than ~30 s; without it a checkpoint's fsync would have to write
// the whole WAL at once, a cost that played time never sees. So every 30 simulated seconds, with
// the timer paused, syncfs() stands in for that writeback.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/storage/PersistentStore.h"

namespace {

// The progress text as the game writes it: a JSON object of 2 KB whose numbers change every second.
std::string ProgressText(int second) {
  std::string text = "{\"Money\":" + std::to_string(second * 7) + ",\"Tutorial\":5";
  for (int key = 0; text.size() < 2048 - 40; ++key)
    text += ",\"shelf" + std::to_string(key) + "\":" + std::to_string((second + key) % 100);
  text.resize(2047, ' ');
  text.push_back('}');
  return text;
}

void BM_PerSecondSave(benchmark::State& state) {
  const int saves = static_cast<int>(state.range(0));
  std::string pattern = (std::filesystem::temp_directory_path() / "bookshop-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  const std::filesystem::path dir = pattern;
  std::vector<std::string> texts;
  for (int second = 0; second < saves; ++second) texts.push_back(ProgressText(second));

  const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);

  std::vector<double> micros;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = engine::PersistentStore::Open(dir);
    state.ResumeTiming();
    for (int second = 0; second < saves; ++second) {
      if (second % 30 == 29) {
        state.PauseTiming();
        ::syncfs(folder);
        state.ResumeTiming();
      }
      store.Set("Settings", texts[static_cast<std::size_t>(second)]);
      const auto start = std::chrono::steady_clock::now();
      store.Save();
      const auto end = std::chrono::steady_clock::now();
      micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
  }  // the run's time also holds the store's close, which checkpoints; the counters do not
  ::close(folder);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);

  std::sort(micros.begin(), micros.end());
  const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
  state.counters["over_2ms"] =
      static_cast<double>(std::count_if(micros.begin(), micros.end(), [](double us) { return us > 2000; }));
}
BENCHMARK(BM_PerSecondSave)->Arg(600)->Arg(4200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
