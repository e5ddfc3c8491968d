#pragma once
// A validated shape in the form the narrow phase and the ray tests read: world-space axes
// instead of a quaternion, a capsule as a core segment plus radius. Built once per SetShape so a
// step never touches a quaternion.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/physics/CollisionShape.h"
#include "engine/physics/detail/Aabb.h"

namespace engine::detail {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

struct PosedShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vector3 center;
  Vector3 axis[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};  ///< local X, Y, Z in world space, unit
  Vector3 halfExtents;     ///< box only
  float radius = 0;        ///< sphere and capsule
  float halfSegment = 0;   ///< capsule: half the length of its core segment, along axis[1]
  /// Box whose axes lie along the world's (within 1e-6, in any order): its bounds are the box.
  bool axisAligned = false;
  Aabb bounds;

  /// Capsule core segment ends (the centre twice for a sphere-like capsule).
  Vector3 SegmentStart() const { return center - axis[1] * halfSegment; }
  Vector3 SegmentEnd() const { return center + axis[1] * halfSegment; }
};

/// `shape` must have passed ValidatedShape.
PosedShape Pose(const CollisionShape& shape);

}  // namespace engine::detail
