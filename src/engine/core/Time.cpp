/*
 * Advances the game clock once per frame and lets game code read the current clock in float
 * seconds. BeginFrame scales the real delta once and adds that same whole number to both scaled
 * time and the fixed-step accumulator, so the two cannot drift apart. The current clock is a plain
 * pointer that owns nothing, so it must be reset before its clock dies.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"

namespace engine {
namespace {
Clock* g_current = nullptr;
}

void Clock::BeginFrame(Micros unscaledDelta) {
  if (unscaledDelta < 0) unscaledDelta = 0;
  unscaledDelta_ = unscaledDelta;
  unscaledNow_ += unscaledDelta;
  // Rounded to whole microseconds: 16667 at scale 0.5 is 8333.5 and becomes 8334.
  delta_ = static_cast<Micros>(std::llround(static_cast<double>(unscaledDelta) * timeScale_));
  now_ += delta_;
  accumulator_ += delta_;
  ++frameCount_;
}

// A flag, not a counter: one LeaveFixedStep ends any number of enters.
void Clock::EnterFixedStep() { inFixedStep_ = true; }
void Clock::LeaveFixedStep() { inFixedStep_ = false; }

void Clock::SetTimeScale(float scale) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(scale >= 0.0f)) throw ArgumentError("time scale must be 0 or more, got " + std::to_string(scale));
  timeScale_ = scale;
}

void Clock::SetFixedStep(Micros step) {
  if (step <= 0) throw ArgumentError("fixed step must be positive, got " + std::to_string(step) + " us");
  fixedStep_ = step;
}

Clock* Clock::Current() { return g_current; }
void Clock::SetCurrent(Clock* clock) { g_current = clock; }

Clock& Time::Current() {
  if (!g_current) throw MissingReferenceError("Time: no scene is running, so there is no clock to read");
  return *g_current;
}
float Time::DeltaTime() { return MicrosToSeconds(Current().Delta()); }
float Time::UnscaledDeltaTime() { return MicrosToSeconds(Current().UnscaledDelta()); }
float Time::FixedDeltaTime() { return MicrosToSeconds(Current().FixedStep()); }
float Time::TimeScale() { return Current().TimeScale(); }
void Time::SetTimeScale(float scale) { Current().SetTimeScale(scale); }
float Time::TimeSinceStart() { return MicrosToSeconds(Current().Now()); }
std::int64_t Time::FrameCount() { return Current().FrameCount(); }

}  // namespace engine
