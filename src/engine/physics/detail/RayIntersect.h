#pragma once
// Exact ray tests against posed shapes. The direction must be unit length. A ray whose origin
// lies inside a shape does not hit it (it would have no entry point); an origin on the surface
// heading inwards hits at distance 0.
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/detail/PosedShape.h"

namespace engine::detail {

struct RayShapeHit {
  float distance = 0;
  Vector3 normal;  ///< unit, out of the shape
};

/// The ray's entry into `shape` at a distance in [0, maxDistance], if any.
std::optional<RayShapeHit> IntersectRay(const PosedShape& shape, Vector3 origin, Vector3 direction,
                                        float maxDistance);

/// Whether the ray meets `box` at a distance in [0, maxDistance] (an origin inside counts).
bool RayMeetsAabb(const Aabb& box, Vector3 origin, Vector3 direction, float maxDistance);

}  // namespace engine::detail
