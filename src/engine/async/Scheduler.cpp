#include "engine/async/Scheduler.h"

#include <cstdint>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {

WaitNode::~WaitNode() {
  if (scheduler_) scheduler_->Unregister(*this);
}

void WaitNode::Leave() {
  if (scheduler_) scheduler_->Unregister(*this);
}

Scheduler::Scheduler(Scene& scene) : clock_(scene.GetClock()) {}

Scheduler::~Scheduler() {
  for (WaitNode* node : nodes_)
    if (node) node->scheduler_ = nullptr;
}

Scheduler& Scheduler::Current() { return Scene::Current().System<Scheduler>(); }

bool Scheduler::Register(WaitNode& node) {
  if (node.scheduler_) return true;
  if (cancelling_) return false;
  // Both arrays grow before the node counts as registered, so running out of memory here
  // leaves the lists as they were and the node unregistered.
  wakes_.push_back(node.WakeTime());
  try {
    nodes_.push_back(&node);
  } catch (...) {
    wakes_.pop_back();
    throw;
  }
  node.scheduler_ = this;
  node.slot_ = nodes_.size() - 1;
  node.frame_ = clock_.FrameCount();
  ++live_;
  return true;
}

void Scheduler::Unregister(WaitNode& node) {
  if (node.scheduler_ != this) return;
  nodes_[node.slot_] = nullptr;
  wakes_[node.slot_] = kNever;
  node.scheduler_ = nullptr;
  --live_;
}

void Scheduler::OnAsync() {
  const std::size_t end = nodes_.size();  // what registers during the pass waits a frame
  const Micros now = clock_.Now();
  for (std::size_t i = 0; i < end; ++i) {
    if (wakes_[i] > now) continue;  // not yet due, or a hole
    WaitNode* node = nodes_[i];
    if (node->Poll(*this)) {
      if (nodes_[i] == node) Unregister(*node);
      node->Finish();
    } else if (nodes_[i] == node) {
      wakes_[i] = node->WakeTime();
    }
  }
  // Compact the holes left by finished waits, keeping registration order.
  if (live_ * 2 < nodes_.size() || live_ == 0) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < nodes_.size(); ++i)
      if (WaitNode* n = nodes_[i]) {
        n->slot_ = out;
        nodes_[out] = n;
        wakes_[out++] = wakes_[i];
      }
    nodes_.resize(out);
    wakes_.resize(out);
  }
}

void Scheduler::OnTeardown() {
  // In place, allocating nothing: teardown also runs when memory has run out. Cancelling resumes
  // coroutines, which may unregister other waits (their slots empty) but cannot register new ones
  // (Register refuses while cancelling), so the list neither grows nor moves under this loop.
  cancelling_ = true;
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    WaitNode* n = nodes_[i];
    if (!n) continue;
    Unregister(*n);
    n->Cancel();
  }
  nodes_.clear();
  wakes_.clear();
}

// --- awaiters --------------------------------------------------------------------------------

DelayAwaiter::DelayAwaiter(std::int64_t ms) : length_(ms * 1000) {
  if (ms < 0) throw ArgumentError("Delay: the delay must be 0 ms or more, got " + std::to_string(ms) + " ms");
}

bool DelayAwaiter::await_suspend(std::coroutine_handle<> h) {
  handle_ = h;
  Scheduler& s = Scheduler::Current();
  // Must be set before Register, which copies WakeTime into the slot.
  due_ = s.GetClock().Now() + length_;
  cancelled_ = !s.Register(*this);
  return !cancelled_;
}

bool DelayAwaiter::Poll(Scheduler& s) {
  const Clock& c = s.GetClock();
  // Delay(0) awaited in frame 10 before the pass is already due, but the frame test holds it until
  // frame 11.
  return c.FrameCount() > RegisteredFrame() && c.Now() >= due_;
}

void DelayAwaiter::await_resume() const {
  if (cancelled_) throw OperationCancelled();
}

void DelayAwaiter::Cancel() {
  cancelled_ = true;
  handle_.resume();
}

bool WaitUntilAwaiter::await_suspend(std::coroutine_handle<> h) {
  handle_ = h;
  cancelled_ = !Scheduler::Current().Register(*this);
  return !cancelled_;
}

bool WaitUntilAwaiter::Poll(Scheduler&) {
  try {
    return predicate_();
  } catch (...) {
    // Returning true ends the wait, so that await_resume can rethrow this inside the coroutine.
    error_ = std::current_exception();
    return true;
  }
}

void WaitUntilAwaiter::await_resume() const {
  if (cancelled_) throw OperationCancelled();
  if (error_) std::rethrow_exception(error_);
}

void WaitUntilAwaiter::Cancel() {
  cancelled_ = true;
  handle_.resume();
}

bool NextFrameAwaiter::await_suspend(std::coroutine_handle<> h) {
  handle_ = h;
  cancelled_ = !Scheduler::Current().Register(*this);
  return !cancelled_;
}

// Rejects the pass of the registering frame, which still polls waits added before it.
bool NextFrameAwaiter::Poll(Scheduler& s) { return s.GetClock().FrameCount() > RegisteredFrame(); }

void NextFrameAwaiter::await_resume() const {
  if (cancelled_) throw OperationCancelled();
}

void NextFrameAwaiter::Cancel() {
  cancelled_ = true;
  handle_.resume();
}

}  // namespace engine
