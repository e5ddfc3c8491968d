#pragma once
// A half-line in world space, as a camera casts it through a screen point.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vector3 origin;     ///< world space
  Vector3 direction;  ///< unit length

  /// The point `distance` units along the ray.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
