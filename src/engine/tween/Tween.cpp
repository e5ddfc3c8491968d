#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>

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
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1.0f - 2 * (1.0f - t) * (1.0f - t);
    case Ease::OutCubic: { const float u = 1.0f - t; return 1.0f - u * u * u; }
    case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * 3.14159265358979f);
  }
  return t;
}

namespace {

TweenRunner& RunnerOf(Component& c) { return c.GetScene().System<TweenRunner>(); }

void CheckSeconds(float seconds, const Component& target) {
  if (!(seconds >= 0.0f))
    throw ArgumentError("Tween: the duration must be 0 s or more, got " + std::to_string(seconds) + " s on '" +
                        target.Object().Name() + "'");
}

Tween MakeVector(Transform& t, int channel, float seconds, Vector3 from, Vector3 to, void (Transform::*set)(Vector3)) {
  CheckSeconds(seconds, t);
  return RunnerOf(t).Add({&t, channel, seconds, [&t, from, to, set](float k) { (t.*set)(Vector3::LerpUnclamped(from, to, k)); }});
}

Tween MakeRotation(Transform& t, float seconds, Quaternion from, Quaternion to, void (Transform::*set)(Quaternion)) {
  CheckSeconds(seconds, t);
  return RunnerOf(t).Add({&t, kChannelRotation, seconds,
                          [&t, from, to, set](float k) { (t.*set)(Quaternion::SlerpUnclamped(from, to, k)); }});
}

}  // namespace

Tween Tween::Move(Transform& t, Vector3 to, float seconds) {
  return MakeVector(t, kChannelPosition, seconds, t.Position(), to, &Transform::SetPosition);
}
Tween Tween::LocalMove(Transform& t, Vector3 to, float seconds) {
  return MakeVector(t, kChannelPosition, seconds, t.LocalPosition(), to, &Transform::SetLocalPosition);
}
Tween Tween::LocalScale(Transform& t, Vector3 to, float seconds) {
  return MakeVector(t, kChannelScale, seconds, t.LocalScale(), to, &Transform::SetLocalScale);
}
Tween Tween::Rotate(Transform& t, Quaternion to, float seconds) {
  return MakeRotation(t, seconds, t.Rotation(), to, &Transform::SetRotation);
}
Tween Tween::LocalRotate(Transform& t, Quaternion to, float seconds) {
  return MakeRotation(t, seconds, t.LocalRotation(), to, &Transform::SetLocalRotation);
}
Tween Tween::LocalRotate(Transform& t, Vector3 euler, float seconds) {
  return LocalRotate(t, Quaternion::Euler(euler), seconds);
}
Tween Tween::Float(Component& target, int channel, float from, float to, float seconds, std::function<void(float)> apply) {
  CheckSeconds(seconds, target);
  return RunnerOf(target).Add({&target, channel, seconds, [from, to, apply = std::move(apply)](float k) {
                                 apply(from + (to - from) * k);
                               }});
}
Tween Tween::ColorTo(Component& target, int channel, Color from, Color to, float seconds, std::function<void(Color)> apply) {
  CheckSeconds(seconds, target);
  return RunnerOf(target).Add({&target, channel, seconds, [from, to, apply = std::move(apply)](float k) {
                                 apply(Color::LerpUnclamped(from, to, k));
                               }});
}

Tween& Tween::SetEase(Ease ease) {
  if (auto* s = runner_ ? runner_->Find(id_) : nullptr) s->ease = ease;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* s = runner_ ? runner_->Find(id_) : nullptr) s->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill() {
  if (auto* s = runner_ ? runner_->Find(id_) : nullptr) runner_->End(*s, false);
}

bool Tween::IsActive() const { return runner_ && runner_->Find(id_) != nullptr; }

Task<void> Tween::AwaitCompletion() const {
  auto* s = runner_ ? runner_->Find(id_) : nullptr;
  if (!s) return Task<void>::CompletedTask();
  if (!s->done) s->done = std::make_shared<CompletionSource<void>>();
  return s->done->GetTask();
}

// --- runner ----------------------------------------------------------------------------------

TweenRunner::TweenRunner(Scene& scene) : clock_(scene.GetClock()) {}
TweenRunner::~TweenRunner() = default;

Tween TweenRunner::Add(Spec spec) {
  auto state = std::make_unique<State>();
  State& s = *state;
  s.id = nextId_++;
  s.target = spec.target;
  s.targetOwner = spec.target->WeakSelf();
  s.key = {spec.target, spec.channel};
  s.duration = SecondsToMicros(spec.seconds);
  s.startFrame = clock_.FrameCount();
  s.ease = Tween::DefaultEase;
  s.apply = std::move(spec.apply);
  latest_[s.key] = s.id;
  byId_[s.id] = &s;
  tweens_.push_back(std::move(state));
  return Tween(this, s.id);
}

TweenRunner::State* TweenRunner::Find(std::uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

bool TweenRunner::IsLatest(const State& s) const {
  auto it = latest_.find(s.key);
  return it != latest_.end() && it->second == s.id;
}

void TweenRunner::End(State& s, bool runCallback) {
  if (s.ended) return;
  s.ended = true;
  if (IsLatest(s)) latest_.erase(s.key);
  byId_.erase(s.id);
  auto callback = std::move(s.onComplete);
  auto done = std::move(s.done);
  if (runCallback && callback) {
    try {
      callback();
    } catch (const std::exception& e) {
      Log::Error(std::string("Unhandled exception in a tween's completion: ") + e.what());
    }
  }
  if (done) done->TrySetResult();
}

void TweenRunner::OnTweens() {
  const std::size_t n = tweens_.size();
  const Micros delta = clock_.FrameDelta();
  const std::int64_t frame = clock_.FrameCount();
  for (std::size_t i = 0; i < n; ++i) {
    State& s = *tweens_[i];
    if (s.ended || s.startFrame == frame) continue;
    if (s.targetOwner.expired() || s.target->IsDestroyed()) {
      End(s, false);
      continue;
    }
    if (delta == 0 && s.duration > 0) continue;
    s.elapsed += delta;
    const bool finished = s.elapsed >= s.duration;
    const float progress = finished ? 1.0f : static_cast<float>(static_cast<double>(s.elapsed) / static_cast<double>(s.duration));
    if (IsLatest(s)) {
      try {
        s.apply(Evaluate(s.ease, progress));
      } catch (const std::exception& e) {
        Log::Error(std::string("A tween stopped: ") + e.what());
        End(s, false);
        continue;
      }
    }
    if (finished) End(s, true);
  }
  std::erase_if(tweens_, [](const std::unique_ptr<State>& s) { return s->ended; });
}

void TweenRunner::OnTeardown() {
  for (auto& s : tweens_) {
    if (s->ended) continue;
    s->ended = true;
    if (s->done) s->done->TrySetCancelled();
  }
  tweens_.clear();
  byId_.clear();
  latest_.clear();
}

}  // namespace engine
