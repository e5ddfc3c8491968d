#pragma once
// Transform: the pose of a scene object in its parent's space, and the parent/child links.
// Every scene object has exactly one, as its first component. World values are computed from
// the parent chain on demand (no cache: shop hierarchies are a few levels deep).
// Every accessor throws MissingReferenceError once the object is destroyed.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform final : public Component {
 public:
  Vector3 LocalPosition() const { Check(); return localPosition_; }
  Quaternion LocalRotation() const { Check(); return localRotation_; }
  Vector3 LocalScale() const { Check(); return localScale_; }
  Vector3 LocalEulerAngles() const { return LocalRotation().EulerAngles(); }
  void SetLocalPosition(Vector3 p) { Check(); localPosition_ = p; Touch(); }
  void SetLocalRotation(Quaternion q) { Check(); localRotation_ = q.Normalized(); Touch(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  void SetLocalScale(Vector3 s) { Check(); localScale_ = s; Touch(); }

  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  /// Component-wise product of the scales up the chain (rotation skew is ignored).
  Vector3 LossyScale() const;
  void SetPosition(Vector3 world);
  void SetRotation(Quaternion world);
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  void SetPositionAndRotation(Vector3 world, Quaternion rotation);

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }

  /// nullptr for a root.
  Transform* Parent() const;
  /// Moves this object under `parent` (nullptr: to the roots). With `keepWorldPose` the world
  /// position, rotation and scale stay as they were; otherwise the local values stay.
  /// Refuses (ArgumentError) a parent that is this object or one of its descendants.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  int ChildCount() const;
  /// Direct child in sibling order; ArgumentError when out of range.
  Transform& GetChild(int index) const;

  /// Changes whenever the world pose may have changed (a pose set on this object or on one of its
  /// ancestors, or a new parent); equal stamps mean an unchanged world pose. For caches of
  /// world-space values.
  std::uint64_t PoseStamp() const;

  /// The tween runner's note of the latest tween driving each pose channel (position, rotation,
  /// scale), so "the later tween wins" costs no lookup. Owned by the tween module.
  void* latestTween[3] = {nullptr, nullptr, nullptr};

 private:
  void Check() const;
  // Every pose change takes the next value of one counter shared by all transforms, so the
  // largest value along a parent chain grows whenever anything on the chain changes.
  void Touch() { poseVersion_ = ++poseClock_; }
  static inline std::uint64_t poseClock_ = 0;
  std::uint64_t poseVersion_ = ++poseClock_;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
};

}  // namespace engine
