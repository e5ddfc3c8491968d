#include "app/view/WorldView.h"

#include <cmath>
#include <numbers>

#include "app/view/DisplayColor.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/Scene.h"

namespace app {
namespace {

constexpr float kStepsPerSecond = 2.0f;
// Large enough to reach the horizon from any camera the shop uses; a hair below y = 0 so a floor
// of the scene's own at 0 always wins the depth test.
constexpr float kGroundSize = 400.0f;
constexpr float kGroundHeight = -0.005f;
constexpr engine::Color kGroundColor{0.58f, 0.60f, 0.56f};  // pavement grey, apart from the warm shop
// Shadows are laid on the plane y = 0. What does not rise above it by more than this (the floor
// itself, rugs, floor marks) would only shade the floor it lies on, so it casts none.
constexpr float kShadowCasterHeight = 0.03f;

// The world height of the top of `mesh`'s box: half its extent along world Y above its centre.
float TopOf(const MeshItem& mesh) {
  const engine::Quaternion& q = mesh.rotation;
  const engine::Vector3 axisX = q * engine::Vector3{mesh.scale.x, 0, 0};
  const engine::Vector3 axisY = q * engine::Vector3{0, mesh.scale.y, 0};
  const engine::Vector3 axisZ = q * engine::Vector3{0, 0, mesh.scale.z};
  return mesh.position.y + 0.5f * (std::fabs(axisX.y) + std::fabs(axisY.y) + std::fabs(axisZ.y));
}

PrimitiveShape ToDrawShape(engine::PrimitiveShape shape) {
  switch (shape) {
    case engine::PrimitiveShape::Box: return PrimitiveShape::Box;
    case engine::PrimitiveShape::Cylinder: return PrimitiveShape::Cylinder;
    case engine::PrimitiveShape::Sphere: return PrimitiveShape::Sphere;
    case engine::PrimitiveShape::Capsule: return PrimitiveShape::Capsule;
    case engine::PrimitiveShape::Plane: return PrimitiveShape::Plane;
  }
  return PrimitiveShape::Box;
}

void AddObject(const engine::SceneObject& object, float bob, DrawList& frame) {
  if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    if (const auto* animator = dynamic_cast<const engine::Animator*>(component.get())) {
      if (animator->GetBool("Run")) bob += RunBob(animator->Phase());
    }
  }
  const engine::Transform& transform = object.GetTransform();
  for (const auto& component : object.Components()) {
    const auto* renderer = dynamic_cast<const engine::MeshRenderer*>(component.get());
    if (renderer == nullptr || renderer->IsDestroyed() || !renderer->Visible()) continue;
    MeshItem mesh;
    mesh.shape = ToDrawShape(renderer->Shape());
    mesh.position = transform.Position() + engine::Vector3{0, bob, 0};
    mesh.rotation = transform.Rotation();
    mesh.scale = engine::Vector3::Scale(renderer->Size(), transform.LossyScale());
    mesh.color = DisplayColor(renderer->Material().color);
    mesh.castsShadow = TopOf(mesh) > frame.groundHeight + kShadowCasterHeight;
    frame.meshes.push_back(mesh);
  }
  for (const auto& child : object.Children()) AddObject(*child, bob, frame);
}

}  // namespace

float RunBob(float phase) {
  return kRunBobHeight * std::fabs(std::sin(phase * kStepsPerSecond * std::numbers::pi_v<float>));
}

void AddWorld(const engine::Scene& scene, DrawList& frame) {
  if (const engine::Camera* camera = engine::Camera::Main(scene)) {
    const engine::Transform& pose = camera->GetTransform();
    frame.camera.position = pose.Position();
    frame.camera.rotation = pose.Rotation();
    frame.camera.verticalFovDegrees = camera->FieldOfView();
    frame.camera.nearPlane = camera->NearClip();
    frame.camera.farPlane = camera->FarClip();
  } else {
    frame.camera.position = {0, 20, -12};
    frame.camera.rotation = engine::Quaternion::LookRotation(engine::Vector3{0, 0, 0} - frame.camera.position);
  }

  MeshItem ground;
  ground.shape = PrimitiveShape::Plane;
  ground.position = {0, kGroundHeight, 0};
  ground.scale = {kGroundSize, 0, kGroundSize};
  ground.color = kGroundColor;
  ground.castsShadow = false;
  frame.meshes.push_back(ground);

  for (const auto& root : scene.Roots()) AddObject(*root, 0.0f, frame);
}

}  // namespace app
