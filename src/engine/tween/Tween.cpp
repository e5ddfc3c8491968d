/*
 * Animates transform poses, floats and colours over scaled time, and holds both the handle and the
 * runner behind it. The static makers read or take a start value and pass a request to the scene's
 * TweenRunner, which fills a pooled record and returns a handle of runner, record and id. Handle
 * methods go through Find, so on an ended tween they do nothing or report completion. OnTweens
 * advances the records each frame, and End is the single exit for finished, killed, failed and
 * orphaned tweens until OnTeardown cancels what remains.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

Ease Tween::DefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    // The two halves meet at 0.5: t = 0.25 gives 0.125, t = 0.5 gives 0.5 and t = 0.75 gives
    // 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1.0f - 2 * (1.0f - t) * (1.0f - t);
    case Ease::OutCubic: { const float u = 1.0f - t; return 1.0f - u * u * u; }
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * 3.14159265358979f);
  }
  return t;
}

namespace {

TweenRunner& RunnerOf(Component& c) { return c.GetScene().System<TweenRunner>(); }

void CheckSeconds(float seconds, const Component& target) {
  // Written as a negation so that NaN, which fails every comparison, is refused along with
  // negative durations.
  if (!(seconds >= 0.0f))
    throw ArgumentError("Tween: the duration must be 0 s or more, got " + std::to_string(seconds) + " s on '" +
                        target.Object().Name() + "'");
}

using Kind = TweenRunner::Kind;

Tween MakeVector(Transform& t, int channel, float seconds, Kind kind, Vector3 from, Vector3 to) {
  CheckSeconds(seconds, t);
  return RunnerOf(t).Add({.target = &t, .channel = channel, .seconds = seconds, .kind = kind, .from = from, .to = to});
}

Tween MakeRotation(Transform& t, float seconds, Kind kind, Quaternion from, Quaternion to) {
  CheckSeconds(seconds, t);
  return RunnerOf(t).Add({.target = &t, .channel = kChannelRotation, .seconds = seconds, .kind = kind,
                          .fromRotation = from, .toRotation = to});
}

}  // namespace

// The start value is read at this call, not at the first advance, so a tween that replaces a
// running one sets off from wherever the target stands now.
Tween Tween::Move(Transform& t, Vector3 to, float seconds) {
  return MakeVector(t, kChannelPosition, seconds, Kind::Position, t.Position(), to);
}
Tween Tween::LocalMove(Transform& t, Vector3 to, float seconds) {
  return MakeVector(t, kChannelPosition, seconds, Kind::LocalPosition, t.LocalPosition(), to);
}
Tween Tween::LocalScale(Transform& t, Vector3 to, float seconds) {
  return MakeVector(t, kChannelScale, seconds, Kind::LocalScale, t.LocalScale(), to);
}
Tween Tween::Rotate(Transform& t, Quaternion to, float seconds) {
  return MakeRotation(t, seconds, Kind::Rotation, t.Rotation(), to);
}
Tween Tween::LocalRotate(Transform& t, Quaternion to, float seconds) {
  return MakeRotation(t, seconds, Kind::LocalRotation, t.LocalRotation(), to);
}
Tween Tween::LocalRotate(Transform& t, Vector3 euler, float seconds) {
  return LocalRotate(t, Quaternion::Euler(euler), seconds);
}
Tween Tween::Float(Component& target, int channel, float from, float to, float seconds, std::function<void(float)> apply) {
  CheckSeconds(seconds, target);
  // The runner knows just the eased progress k; the closure turns it into a value. From 2 to 10, k
  // = 0.75 applies 8.
  return RunnerOf(target).Add({.target = &target, .channel = channel, .seconds = seconds,
                               .apply = [from, to, apply = std::move(apply)](float k) { apply(from + (to - from) * k); }});
}
Tween Tween::ColorTo(Component& target, int channel, Color from, Color to, float seconds, std::function<void(Color)> apply) {
  CheckSeconds(seconds, target);
  return RunnerOf(target).Add({.target = &target, .channel = channel, .seconds = seconds,
                               .apply = [from, to, apply = std::move(apply)](float k) { apply(Color::LerpUnclamped(from, to, k)); }});
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* s = runner_ ? runner_->Find(*this) : nullptr) s->ease = ease;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* s = runner_ ? runner_->Find(*this) : nullptr) s->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill() {
  if (auto* s = runner_ ? runner_->Find(*this) : nullptr) runner_->End(*s, false);
}

bool Tween::IsActive() const { return runner_ && runner_->Find(*this) != nullptr; }

Task<void> Tween::AwaitCompletion() const {
  auto* s = runner_ ? runner_->Find(*this) : nullptr;
  if (!s) return Task<void>::CompletedTask();
  // The completion source is made on first demand and shared by later calls, so a tween nobody
  // awaits costs no allocation for it.
  if (!s->done) s->done = std::make_shared<CompletionSource<void>>();
  return s->done->GetTask();
}

Task<void> Tween::WhenAllComplete(const std::vector<Tween>& tweens) {
  // The first handle that has a runner supplies it; empty handles before it are passed over.
  for (const Tween& t : tweens)
    if (t.runner_) return t.runner_->WhenAll(tweens);
  return Task<void>::CompletedTask();
}

// --- runner ----------------------------------------------------------------------------------

TweenRunner::TweenRunner(Scene& scene) : clock_(scene.GetClock()) {}
TweenRunner::~TweenRunner() = default;

TweenRunner::State* TweenRunner::Find(const Tween& h) const {
  auto* s = static_cast<State*>(h.state_);
  // Records are reused, so the pointer alone proves nothing. A handle with id 7 whose record now
  // carries id 12 finds null and cannot touch the newer tween.
  return s && s->id == h.id_ && !s->ended ? s : nullptr;
}

// Returns the slot itself, so that Add and End can write through it. World and local kinds of one
// property share a slot, which is how a Move supersedes a running LocalMove. For a custom channel
// the lookup inserts a null entry when there is none.
TweenRunner::State*& TweenRunner::LatestSlot(State& s) {
  if (s.kind != Kind::Custom) {
    const int channel = s.kind == Kind::Position || s.kind == Kind::LocalPosition ? kChannelPosition
                        : s.kind == Kind::LocalScale                              ? kChannelScale
                                                                                  : kChannelRotation;
    return reinterpret_cast<State*&>(static_cast<Transform*>(s.target)->latestTween[channel]);
  }
  return customLatest_[{s.target, s.channel}];
}

Tween TweenRunner::Add(Request request) {
  State* state = nullptr;
  if (!pool_.empty()) {
    state = pool_.back();
    pool_.pop_back();
  } else {
    state = &records_.emplace_back();
  }
  State& s = *state;
  s.target = request.target;
  s.targetMemory = request.target->WeakSelf().lock();
  s.elapsed = 0;
  s.duration = SecondsToMicros(request.seconds);
  s.startFrame = clock_.FrameCount();
  s.ease = Tween::DefaultEase;
  s.kind = request.kind;
  s.ended = false;
  s.superseded = false;
  s.from = request.from;
  s.to = request.to;
  s.fromRotation = request.fromRotation;
  s.toRotation = request.toRotation;
  // A fresh id cuts off handles left from the record's previous use.
  s.id = nextId_++;
  s.channel = request.channel;
  s.apply = std::move(request.apply);
  s.onComplete = nullptr;
  s.done.reset();
  s.groups.clear();
  State*& latest = LatestSlot(s);
  // The earlier tween stays in the list to run out its time, but OnTweens no longer lets it write.
  if (latest) latest->superseded = true;
  latest = &s;
  ++active_;
  tweens_.push_back(state);
  return Tween(this, &s, s.id);
}

void TweenRunner::End(State& s, bool runCallback) {
  if (s.ended) return;
  // Set before the callback runs, so the handle already reads as inactive there and a Kill from
  // inside it returns at the check above.
  s.ended = true;
  --active_;
  ++endedInList_;
  // A superseded tween must leave the slot alone, since it belongs to a later tween by now.
  if (!s.superseded) {
    if (s.kind != Kind::Custom) LatestSlot(s) = nullptr;
    else customLatest_.erase({s.target, s.channel});
  }
  auto callback = std::move(s.onComplete);
  auto done = std::move(s.done);
  s.targetMemory.reset();
  if (runCallback && callback) {
    try {
      callback();
    } catch (const std::bad_alloc&) {
      throw;  // not this tween's failure: out of memory ends the game
    } catch (const std::exception& e) {
      Log::Error(std::string("Unhandled exception in a tween's completion: ") + e.what());
    }
  }
  // Waiters are released after the callback, and also when it threw an exception that was logged.
  if (done) done->TrySetResult();
  // By index and cleared in place: the pooled record keeps its capacity for the next tween.
  for (std::size_t i = 0; i < s.groups.size(); ++i) {
    // The copy keeps the group alive while its waiters are released, whatever they do to this
    // list.
    std::shared_ptr<Group> g = s.groups[i];
    if (--g->remaining == 0) g->done.TrySetResult();
  }
  s.groups.clear();
}

Task<void> TweenRunner::WhenAll(const std::vector<Tween>& tweens) {
  auto group = std::make_shared<Group>();
  for (const Tween& t : tweens) {
    State* s = t.runner_ == this ? Find(t) : nullptr;
    if (!s) continue;
    // A handle listed twice is counted twice and adds the group twice, so End brings the count
    // back to zero all the same.
    ++group->remaining;
    s->groups.push_back(group);
  }
  if (group->remaining == 0) return Task<void>::CompletedTask();
  return group->done.GetTask();
}

void TweenRunner::Apply(State& s, float k) {
  switch (s.kind) {
    case Kind::Position: static_cast<Transform*>(s.target)->SetPosition(Vector3::LerpUnclamped(s.from, s.to, k)); return;
    case Kind::LocalPosition: static_cast<Transform*>(s.target)->SetLocalPosition(Vector3::LerpUnclamped(s.from, s.to, k)); return;
    case Kind::LocalScale: static_cast<Transform*>(s.target)->SetLocalScale(Vector3::LerpUnclamped(s.from, s.to, k)); return;
    case Kind::Rotation: static_cast<Transform*>(s.target)->SetRotation(Quaternion::SlerpUnclamped(s.fromRotation, s.toRotation, k)); return;
    case Kind::LocalRotation:
      static_cast<Transform*>(s.target)->SetLocalRotation(Quaternion::SlerpUnclamped(s.fromRotation, s.toRotation, k));
      return;
    case Kind::Custom: s.apply(k); return;
  }
}

void TweenRunner::OnTweens() {
  // The count is taken up front: callbacks may add tweens during the pass, and those wait for a
  // later frame. Access is by index because such an addition can reallocate the list.
  const std::size_t n = tweens_.size();
  const Micros delta = clock_.FrameDelta();
  const std::int64_t frame = clock_.FrameCount();
  for (std::size_t i = 0; i < n; ++i) {
    State& s = *tweens_[i];
    if (s.ended || s.startFrame == frame) continue;
    // Checked before the time-scale test, so tweens of a destroyed target end even while time
    // stands still.
    if (s.target->IsDestroyed()) {
      End(s, false);
      continue;
    }
    if (delta == 0 && s.duration > 0) continue;
    s.elapsed += delta;
    // The end is snapped to exactly 1. With a duration of 250000 µs and frames of 100000, progress
    // runs 0.4, 0.8, 1.
    const bool finished = s.elapsed >= s.duration;
    const float progress = finished ? 1.0f : static_cast<float>(static_cast<double>(s.elapsed) / static_cast<double>(s.duration));
    if (!s.superseded) {
      try {
        Apply(s, Evaluate(s.ease, progress));
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception& e) {
        Log::Error(std::string("A tween stopped: ") + e.what());
        End(s, false);
        continue;
      }
    }
    // If the apply function killed this tween, End returns at once and the completion callback
    // does not run.
    if (finished) End(s, true);
  }
  if (endedInList_ == 0) return;
  // Ended records go back to the pool (their memory stays, so stale handles read as ended).
  std::size_t out = 0;
  for (State* s : tweens_) {
    if (s->ended) {
      // Released here and not in End, because End can be called from within this very function,
      // which must not be destroyed while it runs.
      s->apply = nullptr;
      // Pooling waits until the record leaves the running list; reused any earlier, it would be
      // listed twice and advance twice per frame.
      pool_.push_back(s);
    } else {
      tweens_[out++] = s;
    }
  }
  tweens_.resize(out);
  endedInList_ = 0;
}

void TweenRunner::OnTeardown() {
  // A compaction that ran out of memory may have left a record listed twice: the second sight
  // of it finds it ended.
  for (State* s : tweens_) {
    if (s->ended) continue;
    s->ended = true;
    s->targetMemory.reset();
    // Teardown cancels the waiters and runs no completion callbacks.
    if (s->done) s->done->TrySetCancelled();
    for (auto& g : s->groups) g->done.TrySetCancelled();
    s->groups.clear();
  }
  tweens_.clear();
  // The records themselves stay in records_, so handles can still be looked up and read as ended
  // while the runner exists.
  pool_.clear();
  endedInList_ = 0;
  customLatest_.clear();
  active_ = 0;
}

}  // namespace engine
