#pragma once
// The frame loop's list of waits: delays, wait-until polls, next-frame waits and interval
// timers, served once per frame (step 5) in the order they were registered. What registers
// during a pass waits for the next frame's pass.
//
// Waits are intrusive nodes (they live inside the awaiting coroutine frame or the timer), so
// serving one costs a virtual call and registering one allocates nothing beyond a slot.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scheduler;

/// One registered wait. The scheduler calls Poll once per frame until it returns true.
class WaitNode {
 public:
  WaitNode() = default;
  WaitNode(const WaitNode&) = delete;
  WaitNode& operator=(const WaitNode&) = delete;
  virtual ~WaitNode();
  /// Called once per frame pass while registered. Return true to leave the list; the node is
  /// unregistered before `Finish` runs, so Finish may free the node.
  virtual bool Poll(Scheduler& scheduler) = 0;
  virtual void Finish() {}
  /// The scene is going away: resume whatever waits with OperationCancelled.
  virtual void Cancel() = 0;
  bool IsRegistered() const { return scheduler_ != nullptr; }
  /// The frame in which the node was registered (its first pass is never in that frame for
  /// waits counted from the next frame).
  std::int64_t RegisteredFrame() const { return frame_; }
  /// The earliest scaled time at which Poll can return anything but "not yet"; the scheduler
  /// skips the node without touching it until then (0: poll every frame). Read after
  /// registration and after every Poll.
  virtual Micros WakeTime() const { return 0; }

 protected:
  /// Leaves the scheduler's list (no-op when not registered).
  void Leave();

 private:
  friend class Scheduler;
  Scheduler* scheduler_ = nullptr;
  std::size_t slot_ = 0;
  std::int64_t frame_ = 0;
};

class Scheduler final : public SceneSystem {
 public:
  explicit Scheduler(Scene& scene);
  ~Scheduler() override;

  /// The current scene's scheduler.
  static Scheduler& Current();

  /// Adds `node` at the end of the list. Returns false (and registers nothing) while the scene
  /// is being torn down: the caller must then not suspend.
  bool Register(WaitNode& node);
  void Unregister(WaitNode& node);
  const Clock& GetClock() const { return clock_; }
  std::size_t PendingCount() const { return live_; }

  void OnAsync() override;
  void OnTeardown() override;

 private:
  // One slot per registration, in registration order, held as two arrays: the pass reads only
  // the wake times (8 bytes a wait) and touches a node only once its wake time has come.
  Clock& clock_;
  std::vector<WaitNode*> nodes_;  // nullptr: unregistered (a hole until the next compaction)
  std::vector<Micros> wakes_;     // copy of node->WakeTime(); kNever for a hole
  static constexpr Micros kNever = INT64_MAX;
  std::size_t live_ = 0;
  bool cancelling_ = false;
};

/// Awaitable: resumes at the first frame (after the current one) at which `ms` milliseconds of
/// scaled time have passed since the frame it was awaited in. ArgumentError for ms < 0.
class DelayAwaiter final : public WaitNode {
 public:
  explicit DelayAwaiter(std::int64_t ms);
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h);
  void await_resume() const;
  bool Poll(Scheduler& s) override;
  void Finish() override { handle_.resume(); }
  void Cancel() override;
  Micros WakeTime() const override { return due_; }

 private:
  Micros length_;
  Micros due_ = 0;
  std::coroutine_handle<> handle_;
  bool cancelled_ = false;
};

/// Awaitable: tests `predicate` once per frame (from the first pass after it is awaited on) and
/// resumes when it holds. An exception from the predicate reaches the awaiting coroutine.
class WaitUntilAwaiter final : public WaitNode {
 public:
  explicit WaitUntilAwaiter(std::function<bool()> predicate) : predicate_(std::move(predicate)) {}
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h);
  void await_resume() const;
  bool Poll(Scheduler& s) override;
  void Finish() override { handle_.resume(); }
  void Cancel() override;

 private:
  std::function<bool()> predicate_;
  std::coroutine_handle<> handle_;
  std::exception_ptr error_;
  bool cancelled_ = false;
};

/// Awaitable: resumes in the next frame's async pass.
class NextFrameAwaiter final : public WaitNode {
 public:
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<> h);
  void await_resume() const;
  bool Poll(Scheduler& s) override;
  void Finish() override { handle_.resume(); }
  void Cancel() override;

 private:
  std::coroutine_handle<> handle_;
  bool cancelled_ = false;
};

/// co_await Delay(500);  — whole milliseconds of scaled game time.
inline DelayAwaiter Delay(std::int64_t ms) { return DelayAwaiter(ms); }
/// co_await WaitUntil(ready);  — name a capturing predicate first: g++ 12 destroys a lambda
/// temporary with non-trivial captures inside a co_await expression twice.
inline WaitUntilAwaiter WaitUntil(std::function<bool()> predicate) { return WaitUntilAwaiter(std::move(predicate)); }
/// co_await NextFrame();
inline NextFrameAwaiter NextFrame() { return {}; }

}  // namespace engine
