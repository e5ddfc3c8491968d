#pragma once
// Game time. The clock counts whole microseconds (int64) so that delays, timers and fixed steps
// add up exactly; float seconds are only the API's face. Scaled time stands still at time scale 0.
//
// `Clock` is the state; the scene that runs the frame owns one and makes it current. `Time` is
// the read-only face that game code uses (`Time::DeltaTime()`), reading the current clock.
#include <cstdint>

namespace engine {

using Micros = std::int64_t;

constexpr Micros SecondsToMicros(double seconds) {
  return static_cast<Micros>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
}
constexpr float MicrosToSeconds(Micros micros) { return static_cast<float>(static_cast<double>(micros) * 1e-6); }

class Clock {
 public:
  /// Starts a frame of `unscaledDelta` real microseconds: advances both clocks and the frame count.
  void BeginFrame(Micros unscaledDelta);
  /// Inside a fixed step the scaled delta reads as the fixed step length.
  void EnterFixedStep();
  void LeaveFixedStep();

  float TimeScale() const { return timeScale_; }
  /// Negative values are refused with ArgumentError.
  void SetTimeScale(float scale);
  Micros FixedStep() const { return fixedStep_; }
  /// Must be positive (ArgumentError otherwise). Default 20 000 µs.
  void SetFixedStep(Micros step);

  Micros Now() const { return now_; }              ///< scaled time since the clock began
  Micros UnscaledNow() const { return unscaledNow_; }
  Micros Delta() const { return inFixedStep_ ? fixedStep_ : delta_; }  ///< scaled delta of this frame
  Micros UnscaledDelta() const { return unscaledDelta_; }
  Micros FrameDelta() const { return delta_; }     ///< scaled frame delta, also inside a fixed step
  std::int64_t FrameCount() const { return frameCount_; }
  bool InFixedStep() const { return inFixedStep_; }

  /// Fixed-step accumulator: scaled time not yet consumed by fixed steps.
  Micros& FixedAccumulator() { return accumulator_; }

  static Clock* Current();
  static void SetCurrent(Clock* clock);

 private:
  float timeScale_ = 1.0f;
  Micros fixedStep_ = 20000;
  Micros now_ = 0;
  Micros unscaledNow_ = 0;
  Micros delta_ = 0;
  Micros unscaledDelta_ = 0;
  Micros accumulator_ = 0;
  std::int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

/// Read-only face of the current clock, in float seconds. Valid while a scene exists.
class Time {
 public:
  static float DeltaTime();          ///< scaled; the fixed step length inside a fixed step
  static float UnscaledDeltaTime();
  static float FixedDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static float TimeSinceStart();     ///< scaled seconds
  static std::int64_t FrameCount();
  static Clock& Current();           ///< throws MissingReferenceError when no scene runs
};

}  // namespace engine
