/*
 * Each camera step picks a virtual camera, compares it with live_ and writes a pose and field of
 * view onto the main camera. A changed choice snapshots the current view into from_; later steps
 * ease from that snapshot towards the chosen camera's pose, read afresh each time.
 */
#include "engine/rendering/CameraSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Errors.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/VirtualCamera.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

float EaseInOut(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

void CameraSystem::SetBlendSeconds(float seconds) {
  // Negating the comparison also rejects NaN.
  if (!(seconds >= 0) || !std::isfinite(seconds))
    throw ArgumentError("CameraSystem: blend length " + std::to_string(seconds) +
                        " s is not a length of time; use 0 or more (0 cuts)");
  blend_ = SecondsToMicros(seconds);
}

void CameraSystem::Add(VirtualCamera& camera) { cameras_.emplace_back(camera); }

VirtualCamera* CameraSystem::Choose() {
  // Purging dead refs first lets the loop use TryGet() without a null check.
  std::erase_if(cameras_, [](const Ref<VirtualCamera>& c) { return !c.IsAlive(); });
  VirtualCamera* best = nullptr;
  for (const auto& ref : cameras_) {
    VirtualCamera* c = ref.TryGet();
    if (!c->IsActiveAndAlive()) continue;
    if (!best || c->Priority() > best->Priority() ||
        (c->Priority() == best->Priority() && c->PriorityStamp() > best->PriorityStamp()))
      best = c;
  }
  return best;
}

void CameraSystem::OnCameras() {
  Camera* main = Camera::Main(scene_);
  if (!main) return;
  VirtualCamera* best = Choose();
  if (!best) {
    live_.Reset();
    blending_ = false;
    return;
  }
  Transform& view = main->GetTransform();
  // A new camera may reuse a destroyed one's address, so matching pointers alone don't prove it is
  // the same camera.
  if (best != live_.Raw() || !live_.IsAlive()) {
    // Cutting at zero length also keeps blendLength_, the divisor below, from being zero.
    const bool cut = !live_.IsSet() || blend_ == 0;
    blending_ = !cut;
    if (blending_) {
      from_ = {view.Position(), view.Rotation(), main->FieldOfView()};
      elapsed_ = 0;
      blendLength_ = blend_;
    }
    live_ = Ref<VirtualCamera>(best);
  } else if (blending_) {
    elapsed_ += scene_.GetClock().FrameDelta();
  }

  CameraPose pose = best->Pose();
  if (blending_) {
    // With a 500000 blend and 125000 elapsed, t is 0.25 and e is 0.15625, so a field of view going
    // from 60 to 40 reads 56.875.
    const float t = std::min(1.0f, static_cast<float>(elapsed_) / static_cast<float>(blendLength_));
    const float e = EaseInOut(t);
    pose.position = Vector3::LerpUnclamped(from_.position, pose.position, e);
    pose.rotation = Quaternion::Slerp(from_.rotation, pose.rotation, e);
    pose.fieldOfView = from_.fieldOfView + (pose.fieldOfView - from_.fieldOfView) * e;
    if (t >= 1.0f) blending_ = false;
  }
  view.SetPositionAndRotation(pose.position, pose.rotation);
  main->SetFieldOfView(pose.fieldOfView);
}

void CameraSystem::OnTeardown() {
  cameras_.clear();
  live_.Reset();
  blending_ = false;
}

}  // namespace engine
