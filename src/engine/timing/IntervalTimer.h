#pragma once
// IntervalTimer: a periodic action owned by a component, on scaled game time.
//
// Rules: the first tick comes one period after the start; each next period counts from the
// frame of the previous tick; at most one tick per frame; none while the time scale is 0 (scaled
// time stands still). Filters run in the order added at every tick; the action runs only when all
// pass. An exception in a filter or the action ends the timer with one error line. The timer is
// disposed when its owner is destroyed (not when it is deactivated).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/scene/Component.h"

namespace engine {

class IntervalTimer final : public WaitNode, public Disposable {
 public:
  /// Starts a timer of `periodMs` whole milliseconds (0: every frame in which scaled time passes)
  /// owned by `owner`.
  /// ArgumentError for a negative period. The reference stays valid while the owner lives.
  static IntervalTimer& Start(Component& owner, std::int64_t periodMs, std::function<void()> action);
  /// As Start, with the period in float seconds taken to the nearest whole millisecond.
  static IntervalTimer& StartSeconds(Component& owner, float periodSeconds, std::function<void()> action);
  /// Rounds float seconds to the nearest whole millisecond (0.05 → 50).
  static std::int64_t ToMilliseconds(float seconds);

  /// Adds a filter; a tick whose filters do not all pass does nothing (and still counts).
  IntervalTimer& Where(std::function<bool()> filter);
  void Dispose() override;
  bool IsDisposed() const { return disposed_; }
  std::int64_t PeriodMs() const { return periodMs_; }
  std::int64_t TickCount() const { return ticks_; }

  bool Poll(Scheduler& scheduler) override;
  void Cancel() override { disposed_ = true; }
  Micros WakeTime() const override { return due_; }

  IntervalTimer(std::int64_t periodMs, std::function<void()> action, std::string ownerName);

 private:
  std::int64_t periodMs_;
  Micros due_ = 0;
  std::int64_t lastFrame_ = 0;
  std::int64_t ticks_ = 0;
  std::function<void()> action_;
  std::vector<std::function<bool()>> filters_;
  std::string ownerName_;
  bool disposed_ = false;
};

}  // namespace engine
