#include "engine/physics/detail/PosedShape.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace engine::detail {
namespace {

// The columns of the rotation matrix of a unit quaternion: the images of +X, +Y and +Z, as
// `q * v` gives them, without three general rotations.
void SetAxes(PosedShape& posed, Quaternion q) {
  const float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
  const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  posed.axis[0] = {1 - (yy + zz), xy + wz, xz - wy};
  posed.axis[1] = {xy - wz, 1 - (xx + zz), yz + wx};
  posed.axis[2] = {xz + wy, yz - wx, 1 - (xx + yy)};
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Each axis has one component of (nearly) full length, so the others are (nearly) zero: an
// upright box, or one turned by a multiple of 90 degrees, whose rotation carries float noise.
bool IsAxisAligned(const PosedShape& posed) {
  constexpr float kAligned = 1 - 1e-6f;
  for (const Vector3& axis : posed.axis) {
    const Vector3 a = Abs(axis);
    if (a.x < kAligned && a.y < kAligned && a.z < kAligned) return false;
  }
  return true;
}

// The smallest axis-aligned box around the shape.
Aabb BoundsOf(const PosedShape& s) {
  Vector3 extent;
  switch (s.kind) {
    case ShapeKind::Box:
      extent = Abs(s.axis[0]) * s.halfExtents.x + Abs(s.axis[1]) * s.halfExtents.y + Abs(s.axis[2]) * s.halfExtents.z;
      break;
    case ShapeKind::Sphere: extent = {s.radius, s.radius, s.radius}; break;
    case ShapeKind::Capsule: extent = Abs(s.axis[1]) * s.halfSegment + Vector3{s.radius, s.radius, s.radius}; break;
  }
  return {s.center - extent, s.center + extent};
}

}  // namespace

PosedShape Pose(const CollisionShape& shape) {
  PosedShape posed;
  std::visit(
      [&](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        posed.center = s.center;
        if constexpr (std::is_same_v<S, BoxShape>) {
          posed.kind = ShapeKind::Box;
          SetAxes(posed, s.rotation);
          posed.halfExtents = s.halfExtents;
          posed.axisAligned = IsAxisAligned(posed);
        } else if constexpr (std::is_same_v<S, SphereShape>) {
          posed.kind = ShapeKind::Sphere;
          posed.radius = s.radius;
        } else {
          posed.kind = ShapeKind::Capsule;
          SetAxes(posed, s.rotation);
          posed.radius = s.radius;
          posed.halfSegment = std::max(0.0f, s.height * 0.5f - s.radius);
        }
      },
      shape);
  posed.bounds = BoundsOf(posed);
  return posed;
}

}  // namespace engine::detail
