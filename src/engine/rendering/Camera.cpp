#include "engine/rendering/Camera.h"

#include <cmath>
#include <sstream>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/rendering/detail/FieldOfView.h"
#include "engine/scene/Scene.h"

namespace engine {

Camera* Camera::Main() {
  const Scene* scene = Scene::TryCurrent();
  return scene ? Main(*scene) : nullptr;
}

namespace {
// The scene's cameras in the order they were created, so finding the main camera every frame
// does not walk the scene.
class CameraList final : public SceneSystem {
 public:
  explicit CameraList(Scene&) {}
  std::vector<Camera*> cameras;
};
}  // namespace

Camera* Camera::Main(const Scene& scene) {
  const CameraList* list = scene.FindSystem<CameraList>();
  if (!list) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : list->cameras) {
    if (!c->IsActiveAndAlive()) continue;
    if (c->main_) return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::OnDestroy() {
  if (auto* list = GetScene().FindSystem<CameraList>()) std::erase(list->cameras, this);
}

void Camera::SetFieldOfView(float degrees) {
  fieldOfView_ = detail::CheckedFieldOfView(*this, "fieldOfView", degrees, kDefaultFieldOfView);
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
  auto complain = [&](const char* field, float value, const char* rule, float replacement) {
    std::ostringstream text;
    text << "Camera on '" << Object().Name() << "': field '" << field << "' is " << value << "; " << rule
         << ", using " << replacement << ". Fix the scene data";
    Log::Error(text.str());
  };
  if (!(nearClip > 0) || !std::isfinite(nearClip)) {
    complain("near", nearClip, "the near clip distance must be positive", kDefaultNear);
    nearClip = kDefaultNear;
  }
  if (!(farClip > nearClip)) {  // +infinity is allowed: nothing is clipped far away
    complain("far", farClip, "the far clip distance must lie beyond near", nearClip + kDefaultFar);
    farClip = nearClip + kDefaultFar;
  }
  near_ = nearClip;
  far_ = farClip;
}

void Camera::SetViewportSize(int width, int height) {
  if (width < 1 || height < 1)
    throw ArgumentError("Camera on '" + Object().Name() + "': viewport " + std::to_string(width) + " x " +
                        std::to_string(height) + " pixels is empty; skip the resize while the window is minimised");
  width_ = width;
  height_ = height;
}

void Camera::OnCreate() {
  SetFieldOfView(fieldOfView_);
  SetClipPlanes(near_, far_);
  GetScene().System<CameraList>().cameras.push_back(this);
}

float Camera::FocalLength() const {
  return 0.5f * static_cast<float>(height_) / std::tan(0.5f * fieldOfView_ * kDeg2Rad);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform& t = GetTransform();
  const Vector3 local = t.Rotation().Inverse() * (world - t.Position());
  // A point in the camera's own plane would divide by zero; a tiny depth keeps x and y finite.
  constexpr float kMinDepth = 1e-6f;
  const float depth = std::fabs(local.z) < kMinDepth ? (local.z < 0 ? -kMinDepth : kMinDepth) : local.z;
  const float f = FocalLength();
  return {0.5f * static_cast<float>(width_) + f * local.x / depth,
          0.5f * static_cast<float>(height_) - f * local.y / depth,  // screen y grows downwards
          local.z};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  const Transform& t = GetTransform();
  const float f = FocalLength();
  // Camera-space point on the plane at depth 1 under the pixel; scaled by near it lies on the
  // near clip plane.
  const Vector3 onUnitPlane{(screen.x - 0.5f * static_cast<float>(width_)) / f,
                            (0.5f * static_cast<float>(height_) - screen.y) / f, 1.0f};
  const Quaternion rotation = t.Rotation();
  return {t.Position() + rotation * (onUnitPlane * near_), (rotation * onUnitPlane).Normalized()};
}

}  // namespace engine
