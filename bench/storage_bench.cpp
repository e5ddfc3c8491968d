// The game's per-second progress save: each simulated second a Set of a changed 2 KB value under
// one key, then Save(), in a fresh temporary folder. Every save is timed on its own, so the counters
// show the spread (median, p99, max) and not only the mean.
//   /600  ten minutes of play. Goals (Release): median <= 50 us, no save over 2 ms.
//   /4200 seventy minutes: includes the save that hands the WAL checkpoint to the store's thread
//         (see PersistentStore.h) and the save after it, which starts the WAL again; no save over
//         2 ms there either, whatever the disk's writeback does.
// The saves run back to back, not one per second, and nothing flushes the disk in between: when
// the checkpoint runs, the whole WAL may still wait for writeback, as after a long session on a
// busy disk. The one thing the loop grants is the second the game leaves between two saves: after
// each save, with the timer paused, it waits for a checkpoint under way to finish. That wait is
// the checkpoint's own time, off the game's thread; its longest is reported as checkpoint_max_ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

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

struct Switches {
  long waited = 0;     // voluntary: the thread blocked
  long preempted = 0;  // involuntary: the scheduler gave its CPU to another
};

Switches ThreadSwitches() {
  rusage usage {};
  ::getrusage(RUSAGE_THREAD, &usage);
  return {usage.ru_nvcsw, usage.ru_nivcsw};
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

  std::vector<double> micros;
  double checkpointMicros = 0;
  int slowWaited = 0, slowPreempted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto store = engine::PersistentStore::Open(dir);
    state.ResumeTiming();
    for (int second = 0; second < saves; ++second) {
      store.Set("Settings", texts[static_cast<std::size_t>(second)]);
      const Switches before = ThreadSwitches();
      const auto start = std::chrono::steady_clock::now();
      store.Save();
      const auto end = std::chrono::steady_clock::now();
      const Switches after = ThreadSwitches();
      const double us = std::chrono::duration<double, std::micro>(end - start).count();
      micros.push_back(us);
      if (us > 2000) {
        // Waited for the disk (or a lock), or only for a CPU on a busy machine?
        if (after.waited > before.waited) ++slowWaited;
        else if (after.preempted > before.preempted) ++slowPreempted;
      }
      state.PauseTiming();
      store.WaitForCheckpoint();
      const auto idle = std::chrono::steady_clock::now();
      checkpointMicros = std::max(checkpointMicros, std::chrono::duration<double, std::micro>(idle - end).count());
      state.ResumeTiming();
    }
  }  // the run's time also holds the store's close, which checkpoints; the counters do not
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);

  std::sort(micros.begin(), micros.end());
  const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
  state.counters["over_2ms"] =
      static_cast<double>(std::count_if(micros.begin(), micros.end(), [](double us) { return us > 2000; }));
  state.counters["checkpoint_max_ms"] = checkpointMicros / 1000.0;
  // Of the saves over 2 ms: those that blocked (the thread gave up its CPU: disk, lock) and those
  // only preempted by other work on the machine.
  state.counters["over_2ms_blocked"] = slowWaited;
  state.counters["over_2ms_preempted"] = slowPreempted;
}
BENCHMARK(BM_PerSecondSave)->Arg(600)->Arg(4200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace
