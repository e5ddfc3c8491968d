/*
 * Works out the pose a virtual camera asks for and keeps the stamp that settles ties between equal
 * priorities. Pose is computed afresh on each call from the live targets, with the camera's own
 * transform as the fallback.
 */
#include "engine/rendering/VirtualCamera.h"

#include "engine/core/Log.h"
#include "engine/rendering/CameraSystem.h"
#include "engine/rendering/detail/FieldOfView.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

std::uint64_t g_nextStamp = 1;  // class-wide: stamps only need to grow

}  // namespace

void VirtualCamera::Stamp() { stamp_ = g_nextStamp++; }

void VirtualCamera::SetPriority(int priority) {
  // Setting the same value again must not renew the stamp, or it would win a tie without any
  // change.
  if (priority == priority_) return;
  priority_ = priority;
  Stamp();
}

void VirtualCamera::SetFieldOfView(float degrees) {
  fieldOfView_ = detail::CheckedFieldOfView(*this, "fieldOfView", degrees, kDefaultFieldOfView);
}

Transform* VirtualCamera::Target(const Ref<Transform>& ref, bool& warned, const char* field) const {
  Transform* target = ref.TryGet();
  // Set but no longer resolving means the target is gone; a reference that was never set stays
  // silent. SetFollow and SetLookAt rearm the warning.
  if (!target && ref.IsSet() && !warned) {
    warned = true;
    Log::Warning("VirtualCamera on '" + Object().Name() + "': the '" + std::string(field) +
                 "' target has been destroyed; the camera uses its own pose instead");
  }
  return target;
}

CameraPose VirtualCamera::Pose() const {
  const Transform& own = GetTransform();
  CameraPose pose{own.Position(), own.Rotation(), fieldOfView_};
  if (Transform* follow = Target(follow_, warnedFollow_, "follow")) pose.position = follow->Position() + followOffset_;
  if (Transform* lookAt = Target(lookAt_, warnedLookAt_, "lookAt")) {
    // Measured from the position after following, so the order of these two steps matters.
    const Vector3 towards = lookAt->Position() - pose.position;
    // Standing on the target leaves no direction to look along: keep the own rotation.
    if (towards.SqrMagnitude() > 1e-12f) pose.rotation = Quaternion::LookRotation(towards);
  }
  return pose;
}

void VirtualCamera::OnCreate() {
  SetFieldOfView(fieldOfView_);
  Stamp();
  GetScene().System<CameraSystem>().Add(*this);
}

void VirtualCamera::OnActivate() { Stamp(); }

}  // namespace engine
