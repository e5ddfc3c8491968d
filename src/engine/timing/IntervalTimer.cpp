/*
 * Runs an action at a fixed period of scaled game time on behalf of a component. Start checks the
 * arguments, registers the timer with the scene's Scheduler and gives the component ownership of
 * it. Poll then decides from the clock whether a tick is due, runs the filters and the action, and
 * returns true once the timer is finished.
 */
#include "engine/timing/IntervalTimer.h"

#include <cmath>
#include <exception>
#include <new>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

IntervalTimer::IntervalTimer(std::int64_t periodMs, std::function<void()> action, std::string ownerName)
    : periodMs_(periodMs), action_(std::move(action)), ownerName_(std::move(ownerName)) {}

std::int64_t IntervalTimer::ToMilliseconds(float seconds) {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1000.0));
}

IntervalTimer& IntervalTimer::Start(Component& owner, std::int64_t periodMs, std::function<void()> action) {
  if (periodMs < 0)
    throw ArgumentError("IntervalTimer: the period must be 0 ms or more, got " + std::to_string(periodMs) + " ms on '" +
                        owner.Object().Name() + "'");
  if (!action) throw ArgumentError("IntervalTimer: no action given on '" + owner.Object().Name() + "'");
  auto timer = std::make_shared<IntervalTimer>(periodMs, std::move(action), owner.TypeName() + " on '" + owner.Object().Name() + "'");
  IntervalTimer& t = *timer;
  Scheduler& s = owner.GetScene().System<Scheduler>();
  t.due_ = s.GetClock().Now() + periodMs * 1000;
  if (!s.Register(t)) t.disposed_ = true;
  // Poll refuses frames up to this one, so a 0 ms timer, whose due time has already come, still
  // waits for a later frame.
  t.lastFrame_ = t.RegisteredFrame();
  owner.Own(std::move(timer));
  return t;
}

IntervalTimer& IntervalTimer::StartSeconds(Component& owner, float periodSeconds, std::function<void()> action) {
  return Start(owner, ToMilliseconds(periodSeconds), std::move(action));
}

IntervalTimer& IntervalTimer::Where(std::function<bool()> filter) {
  if (filter) filters_.push_back(std::move(filter));
  return *this;
}

void IntervalTimer::Dispose() {
  disposed_ = true;
  Leave();
}

bool IntervalTimer::Poll(Scheduler& scheduler) {
  if (disposed_) return true;
  const Clock& clock = scheduler.GetClock();
  if (clock.FrameCount() <= lastFrame_ || clock.Now() < due_) return false;
  // A period of 0 ms is always due: the frame's scaled delta is what stops it at time scale 0.
  if (clock.FrameDelta() == 0) return false;
  // The bookkeeping moves on before the filters run, so a rejected tick uses up its period. The
  // next period counts from now, not from the old due time: with 100 ms due at 100000 µs and a
  // frame at 116000, the next tick is due at 216000.
  lastFrame_ = clock.FrameCount();
  due_ = clock.Now() + periodMs_ * 1000;
  ++ticks_;
  try {
    for (auto& f : filters_)
      if (!f()) return false;
    action_();
  } catch (const std::bad_alloc&) {
    throw;  // not this timer's failure: out of memory ends the game
  } catch (const std::exception& e) {
    Log::Error("Unhandled exception in an interval timer of " + ownerName_ + ": " + e.what() + " (the timer has stopped)");
    disposed_ = true;
    return true;
  }
  // True here when the action disposed its own timer.
  return disposed_;
}

}  // namespace engine
