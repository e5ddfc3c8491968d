/*
 * Turns the first touch in the camera's own scene into a world ray and reports the nearest
 * collider it strikes.
 */
#include "utility/CameraExtension.h"

#include "engine/input/Input.h"

namespace Vellicor::CameraExtension {

bool RayFromInput(const engine::Camera& camera, engine::PhysicsHit& hit, float distance) {
  // Clearing first covers both early returns, so a caller reusing one record never keeps an
  // earlier hit.
  hit = {};
  engine::Scene& scene = camera.GetScene();
  const engine::InputSnapshot& input = engine::Input::Of(scene);
  if (input.touches.empty()) return false;
  const engine::Vector2 screen = input.touches.front().position;
  const engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y, 0.0f});
  const auto nearest = scene.System<engine::PhysicsSystem>().Raycast(ray.origin, ray.direction, distance);
  if (!nearest) return false;
  hit = *nearest;
  return true;
}

}  // namespace Vellicor::CameraExtension
