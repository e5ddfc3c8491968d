#pragma once
// VirtualCamera: a candidate view. Every frame the CameraSystem lets the active virtual camera
// of highest priority drive the main camera (see CameraSystem.h for the choice and the blend).
//
// Its pose: with a follow target, position = the target's world position + followOffset (a
// world-space offset); otherwise its own object's world position. With a look-at target, it
// turns to look at that target's world position (world up as up); otherwise it keeps its own
// object's world rotation. A target that has been destroyed counts as none (one warning).
//
// Scene data: priority (default 10), follow, followOffset, lookAt, fieldOfView (vertical
// degrees, default 60; a value outside (0, 180) is logged and replaced by 60).
#include <cstdint>

#include "engine/rendering/CameraPose.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"  // the Ref field support lives there

namespace engine {

class VirtualCamera final : public Component {
 public:
  static constexpr int kDefaultPriority = 10;
  static constexpr float kDefaultFieldOfView = 60.0f;

  int Priority() const { return priority_; }
  /// Sets the priority; a change makes this camera the most recent to reach its new value,
  /// which wins among cameras of equal priority.
  void SetPriority(int priority);

  /// The follow target while it is alive, else nullptr.
  Transform* Follow() const { return follow_.TryGet(); }
  /// Follows `target` (nullptr: follows nothing); the camera does not keep it alive.
  void SetFollow(Transform* target) { follow_ = Ref<Transform>(target); warnedFollow_ = false; }
  Vector3 FollowOffset() const { return followOffset_; }
  void SetFollowOffset(Vector3 offset) { followOffset_ = offset; }
  /// The look-at target while it is alive, else nullptr.
  Transform* LookAt() const { return lookAt_.TryGet(); }
  void SetLookAt(Transform* target) { lookAt_ = Ref<Transform>(target); warnedLookAt_ = false; }
  float FieldOfView() const { return fieldOfView_; }
  /// Bad values are logged and replaced (see above).
  void SetFieldOfView(float degrees);

  /// The pose this camera asks for now, from its targets' and its own current poses.
  CameraPose Pose() const;
  /// Rises whenever this camera is created, activated or changes priority; among equal
  /// priorities the highest stamp wins. Class-wide sequence, unique across scenes.
  std::uint64_t PriorityStamp() const { return stamp_; }

  void OnCreate() override;
  void OnActivate() override;

  template <class V>
  void Fields(V& v) {
    v("priority", priority_);
    v("follow", follow_);
    v("followOffset", followOffset_);
    v("lookAt", lookAt_);
    v("fieldOfView", fieldOfView_);
  }

 private:
  void Stamp();
  /// The target while alive; warns once when a set target has gone.
  Transform* Target(const Ref<Transform>& ref, bool& warned, const char* field) const;

  int priority_ = kDefaultPriority;
  Ref<Transform> follow_;
  Vector3 followOffset_{};
  Ref<Transform> lookAt_;
  float fieldOfView_ = kDefaultFieldOfView;
  std::uint64_t stamp_ = 0;
  mutable bool warnedFollow_ = false;
  mutable bool warnedLookAt_ = false;
};

}  // namespace engine
