#include "engine/async/Scheduler.h"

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
  for (Slot& slot : slots_)
    if (slot.node) slot.node->scheduler_ = nullptr;
}

Scheduler& Scheduler::Current() { return Scene::Current().System<Scheduler>(); }

bool Scheduler::Register(WaitNode& node) {
  if (node.scheduler_) return true;
  if (cancelling_) return false;
  node.scheduler_ = this;
  node.slot_ = slots_.size();
  node.frame_ = clock_.FrameCount();
  slots_.push_back({&node, node.WakeTime()});
  ++live_;
  return true;
}

void Scheduler::Unregister(WaitNode& node) {
  if (node.scheduler_ != this) return;
  slots_[node.slot_].node = nullptr;
  node.scheduler_ = nullptr;
  --live_;
}

void Scheduler::OnAsync() {
  const std::size_t end = slots_.size();  // what registers during the pass waits a frame
  const Micros now = clock_.Now();
  for (std::size_t i = 0; i < end; ++i) {
    WaitNode* node = slots_[i].node;
    if (!node || slots_[i].wake > now) continue;
    if (node->Poll(*this)) {
      if (slots_[i].node == node) Unregister(*node);
      node->Finish();
    } else if (slots_[i].node == node) {
      slots_[i].wake = node->WakeTime();
    }
  }
  // Compact the holes left by finished waits, keeping registration order.
  if (live_ * 2 < slots_.size() || live_ == 0) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (WaitNode* n = slots_[i].node) {
        n->slot_ = out;
        slots_[out++] = slots_[i];
      }
    slots_.resize(out);
  }
}

void Scheduler::OnTeardown() {
  // In place, allocating nothing: teardown also runs when memory has run out. Cancelling resumes
  // coroutines, which may unregister other waits (their slots empty) but cannot register new ones
  // (Register refuses while cancelling), so the list neither grows nor moves under this loop.
  cancelling_ = true;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    WaitNode* n = slots_[i].node;
    if (!n) continue;
    Unregister(*n);
    n->Cancel();
  }
  slots_.clear();
}

// --- awaiters --------------------------------------------------------------------------------

DelayAwaiter::DelayAwaiter(std::int64_t ms) : length_(ms * 1000) {
  if (ms < 0) throw ArgumentError("Delay: the delay must be 0 ms or more, got " + std::to_string(ms) + " ms");
}

bool DelayAwaiter::await_suspend(std::coroutine_handle<> h) {
  handle_ = h;
  Scheduler& s = Scheduler::Current();
  due_ = s.GetClock().Now() + length_;
  cancelled_ = !s.Register(*this);
  return !cancelled_;
}

bool DelayAwaiter::Poll(Scheduler& s) {
  const Clock& c = s.GetClock();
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

bool NextFrameAwaiter::Poll(Scheduler& s) { return s.GetClock().FrameCount() > RegisteredFrame(); }

void NextFrameAwaiter::await_resume() const {
  if (cancelled_) throw OperationCancelled();
}

void NextFrameAwaiter::Cancel() {
  cancelled_ = true;
  handle_.resume();
}

}  // namespace engine
