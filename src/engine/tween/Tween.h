#pragma once
// Tweens: a value animated from where it stands to a target over a duration in scaled seconds.
//
// - A tween made in frame F first advances in frame F+1 (step 6 of the frame), by that frame's
//   scaled delta; a duration of 0 lands at that first advance. It stands still at time scale 0.
// - Two tweens of one property of one target: the later one's target wins (the earlier one
//   stops writing but keeps its timing, so its completion still comes).
// - Kill stops a tween where it stands, without its completion callback.
// - A tween whose target is destroyed ends without its callback.
// In every way a tween ends, AwaitCompletion's task finishes (normally), so nothing that waits
// on a tween can hang; it is cancelled only when the scene itself is torn down.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;
class TweenRunner;

/// Which property of a target a tween drives; two tweens with the same target and channel
/// compete (the later wins). Values from kFirstCustomChannel on are free for other modules.
enum TweenChannel : int { kChannelPosition = 0, kChannelRotation = 1, kChannelScale = 2, kFirstCustomChannel = 100 };

class Tween {
 public:
  /// The ease every tween gets unless SetEase says otherwise (engine setting; OutQuad).
  static Ease DefaultEase;

  static Tween Move(Transform& target, Vector3 worldPosition, float seconds);
  static Tween LocalMove(Transform& target, Vector3 localPosition, float seconds);
  static Tween Rotate(Transform& target, Quaternion worldRotation, float seconds);
  static Tween LocalRotate(Transform& target, Quaternion localRotation, float seconds);
  static Tween LocalRotate(Transform& target, Vector3 localEulerDegrees, float seconds);
  static Tween LocalScale(Transform& target, Vector3 localScale, float seconds);
  /// A float from `from` to `to`, written through `apply`; `target` bounds its life.
  static Tween Float(Component& target, int channel, float from, float to, float seconds, std::function<void(float)> apply);
  /// A colour from `from` to `to`, written through `apply`.
  static Tween ColorTo(Component& target, int channel, Color from, Color to, float seconds, std::function<void(Color)> apply);

  Tween() = default;
  /// Chooses the curve (before the first advance).
  Tween& SetEase(Ease ease);
  /// Called once when the tween reaches its end (not when killed or its target is destroyed).
  Tween& OnComplete(std::function<void()> callback);
  /// Stops the tween where it stands; no completion callback.
  void Kill();
  bool IsActive() const;
  /// Finishes when the tween ends in any way; at once for an ended or empty handle.
  Task<void> AwaitCompletion() const;
  /// One task for many tweens: finishes when every one of them has ended in any way (cheaper
  /// than one AwaitCompletion per tween). All must belong to the current scene.
  static Task<void> WhenAllComplete(const std::vector<Tween>& tweens);
  std::uint64_t Id() const { return id_; }

  /// Handles must not outlive their scene.
 private:
  friend class TweenRunner;
  Tween(TweenRunner* runner, void* state, std::uint64_t id) : runner_(runner), state_(state), id_(id) {}
  TweenRunner* runner_ = nullptr;
  void* state_ = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace engine
