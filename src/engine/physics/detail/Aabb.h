#pragma once
// Axis-aligned bounding box in world space (metres), the broad phase's currency.
#include "engine/core/Math.h"

namespace engine::detail {

struct Aabb {
  Vector3 min, max;
};

/// Touching boxes overlap, matching the narrow phase's rule. Written without short-circuits:
/// the broad phase's outcomes are unpredictable, and one branch is cheaper than six.
inline bool Overlaps(const Aabb& a, const Aabb& b) {
  return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) & (b.min.y <= a.max.y) &
         (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
}

}  // namespace engine::detail
