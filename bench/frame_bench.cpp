// One frame of the engine core with N components with frame callbacks, N interval timers,
// N running tweens and N pending delays. Goal: N = 1,000 in at most 80 µs; N = 10,000 within
// 11 times that.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/scene/Scene.h"
#include "engine/timing/IntervalTimer.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

struct Spinner : Component {
  float angle = 0;
  void OnFrame() override { angle += 0.5f; }
};

// Out of line, so that callgrind can count inside it alone; every timed frame of the process is
// counted (the "frames" counter, estimation rounds included), to divide its total by:
//   valgrind --tool=callgrind --toggle-collect='*TimedFrame*' build/release/bench/frame_bench
long long framesRun = 0;
[[gnu::noinline]] void TimedFrame(Scene& scene) {
  ++framesRun;
  scene.Step(16667);
}

Task<void> Waiter() {
  for (;;) co_await Delay(3600 * 1000);
}

void BM_Frame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene scene;
  std::vector<Transform*> targets;
  int ticks = 0;
  for (int i = 0; i < n; ++i) {
    SceneObject& o = scene.CreateObject("o");
    Spinner& s = o.AddComponent<Spinner>();
    IntervalTimer::Start(s, 50, [&ticks] { ++ticks; });
    targets.push_back(&o.GetTransform());
    Waiter().Forget();
  }
  scene.Step(16667);
  auto restartTweens = [&] {
    for (Transform* t : targets) Tween::LocalMove(*t, {1000, 0, 0}, 3600.0f);
  };
  restartTweens();
  scene.Step(16667);
  for (auto _ : state) TimedFrame(scene);
  state.counters["timer_ticks"] = ticks;
  state.counters["frames"] = static_cast<double>(framesRun);
}

}  // namespace

BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
