#pragma once
// The nearest hit of CollisionWorld::Raycast.
#include "engine/core/Math.h"
#include "engine/physics/ColliderId.h"

namespace engine {

struct RaycastHit {
  Vector3 point;     ///< where the ray enters the collider, world space (metres)
  Vector3 normal;    ///< unit surface normal at `point`, pointing out of the collider
  float distance = 0;  ///< from the ray's origin to `point` (metres)
  ColliderId collider;
};

}  // namespace engine
