/*
 * Steps scenes by fixed amounts of game time, in microseconds, and checks when timers tick. One
 * helper turns a period and a frame length into the list of frames that ticked; the other tests
 * cover filters, time scale and the ways a timer ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/timing/IntervalTimer.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {
struct Owner : Component {};

// The callback reads the loop counter by reference, so each entry is the frame being stepped. The
// timer stays in the scene with references to these locals: do not step that scene after the
// return.
std::vector<int> TickFrames(engine::Scene& scene, std::int64_t periodMs, Micros delta, int frames) {
  Owner& owner = scene.CreateObject("owner").AddComponent<Owner>();
  std::vector<int> ticks;
  int frame = 0;
  IntervalTimer::Start(owner, periodMs, [&] { ticks.push_back(frame); });
  for (frame = 1; frame <= frames; ++frame) scene.Step(delta);
  return ticks;
}
}  // namespace

class IntervalTimerTest : public SceneTest {};

TEST_F(IntervalTimerTest, TicksOnePeriodAfterStartThenCountsFromTheFrameOfEachTick) {
  struct Case {
    std::int64_t period;
    Micros delta;
    std::vector<int> frames;
  } cases[] = {
      {50, 16667, {3, 6, 9, 12}},   // 50.001 ms after 3 frames, then 3 more each time
      {50, 20000, {3, 6, 9, 12}},   // 60 ms: the overshoot is not carried over
      {100, 20000, {5, 10}},
      {0, 16667, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},  // at most one tick per frame
  };
  for (const Case& c : cases) {
    engine::Scene local;
    // For 50 ms at 20 ms a frame, a carried overshoot would put the second tick at frame 5 (100
    // ms) instead of 6.
    EXPECT_EQ(TickFrames(local, c.period, c.delta, 12), c.frames) << c.period << " ms at " << c.delta;
  }
}

TEST_F(IntervalTimerTest, FiltersDropTicksAndTimeScaleZeroStopsThem) {
  Owner& owner = scene.CreateObject("o").AddComponent<Owner>();
  int ticks = 0, everyFrame = 0;
  bool gate = false;
  IntervalTimer::Start(owner, 100, [&] { ++ticks; }).Where([&] { return gate; });
  IntervalTimer::Start(owner, 0, [&] { ++everyFrame; });
  Seconds(1);
  EXPECT_EQ(ticks, 0);
  gate = true;
  scene.GetClock().SetTimeScale(0);
  // Drops the count from the first second, so the later 60 comes from the last second alone.
  everyFrame = 0;
  Seconds(5);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(everyFrame, 0) << "a period of 0 ms waits for scaled time too";
  scene.GetClock().SetTimeScale(1);
  Seconds(1);
  EXPECT_GE(ticks, 9);
  EXPECT_EQ(everyFrame, 60);
  EXPECT_EQ(IntervalTimer::ToMilliseconds(0.05f), 50);
  EXPECT_EQ(IntervalTimer::ToMilliseconds(1.2f), 1200);
}

TEST_F(IntervalTimerTest, AnExceptionEndsTheTimerWithOneErrorLineAndDestructionDisposesIt) {
  LogCapture log;
  SceneObject& o = scene.CreateObject("thrower");
  Owner& owner = o.AddComponent<Owner>();
  int ticks = 0;
  IntervalTimer& t = IntervalTimer::Start(owner, 50, [&] {
    ++ticks;
    throw std::runtime_error("broken tick");
  });
  // Long enough for many 50 ms periods, so a count of 1 shows that the throwing tick was the last.
  Seconds(1);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(t.IsDisposed());
  EXPECT_EQ(log.Count(LogLevel::Error, "broken tick"), 1);

  Owner& other = scene.CreateObject("other").AddComponent<Owner>();
  int otherTicks = 0;
  IntervalTimer::Start(other, 50, [&] { ++otherTicks; });
  scene.Destroy(other.Object());
  Seconds(1);
  EXPECT_EQ(otherTicks, 0);
  // Zero is a valid period, as above; only below zero is refused.
  EXPECT_THROW(IntervalTimer::Start(owner, -1, [] {}), ArgumentError);
}
