#include "engine/physics/detail/RayIntersect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::detail {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Below this a direction component counts as parallel to the slab (avoids 1/0 and 0·∞).
constexpr float kParallel = 1e-12f;

float Component(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// A normal from a surface offset; a degenerate one (zero-radius shape) faces the ray.
Vector3 UnitOr(Vector3 offset, Vector3 direction) {
  const float length = offset.Magnitude();
  return length > 0 ? offset / length : -direction;
}

// First entry of the ray into the sphere, ignoring maxDistance; none when it starts inside.
std::optional<float> EnterSphere(Vector3 center, float radius, Vector3 origin, Vector3 direction) {
  const Vector3 m = origin - center;
  const float b = Vector3::Dot(m, direction);
  const float c = m.SqrMagnitude() - radius * radius;
  if (c < 0) return std::nullopt;            // inside
  if (b > 0) return std::nullopt;            // outside and heading away
  const float discriminant = b * b - c;
  if (discriminant < 0) return std::nullopt;
  return std::max(0.0f, -b - std::sqrt(discriminant));
}

std::optional<RayShapeHit> RaySphere(const PosedShape& s, Vector3 origin, Vector3 direction) {
  const auto t = EnterSphere(s.center, s.radius, origin, direction);
  if (!t) return std::nullopt;
  return RayShapeHit{*t, UnitOr(origin + direction * *t - s.center, direction)};
}

std::optional<RayShapeHit> RayBox(const PosedShape& box, Vector3 origin, Vector3 direction) {
  const Vector3 rel = origin - box.center;
  float tEnter = -kInfinity, tExit = kInfinity;
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    const float o = Vector3::Dot(rel, box.axis[i]);
    const float d = Vector3::Dot(direction, box.axis[i]);
    const float h = Component(box.halfExtents, i);
    if (std::fabs(d) < kParallel) {
      if (o < -h || o > h) return std::nullopt;
      continue;
    }
    float t1 = (-h - o) / d, t2 = (h - o) / d;
    float sign = -1;  // entering through the face at -h
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = i;
      enterSign = sign;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return std::nullopt;
  }
  if (enterAxis < 0 || tEnter < 0) return std::nullopt;  // origin inside, or the box lies behind
  return RayShapeHit{tEnter, box.axis[enterAxis] * enterSign};
}

std::optional<RayShapeHit> RayCapsule(const PosedShape& c, Vector3 origin, Vector3 direction) {
  const Vector3 start = c.SegmentStart(), end = c.SegmentEnd();
  const Vector3 u = c.axis[1];
  const float length = 2 * c.halfSegment;
  // Inside the capsule: no entry. Outside it, the first point of the union of the two end
  // spheres and the straight tube is the earliest entry of any of them.
  {
    const Vector3 m = origin - start;
    const float along = std::clamp(Vector3::Dot(m, u), 0.0f, length);
    if ((m - u * along).SqrMagnitude() < c.radius * c.radius) return std::nullopt;
  }
  std::optional<RayShapeHit> best;
  auto consider = [&](float t, Vector3 normal) {
    if (!best || t < best->distance) best = RayShapeHit{t, normal};
  };
  for (const Vector3 center : {start, end}) {
    if (const auto t = EnterSphere(center, c.radius, origin, direction))
      consider(*t, UnitOr(origin + direction * *t - center, direction));
  }
  // The tube: |m⊥ + t·d⊥| = r, with ⊥ the part across the axis.
  const Vector3 m = origin - start;
  const Vector3 mAcross = m - u * Vector3::Dot(m, u);
  const Vector3 dAcross = direction - u * Vector3::Dot(direction, u);
  const float a = dAcross.SqrMagnitude();
  if (a > kParallel && length > 0) {
    const float b = Vector3::Dot(mAcross, dAcross);
    const float cc = mAcross.SqrMagnitude() - c.radius * c.radius;
    const float discriminant = b * b - a * cc;
    if (discriminant >= 0) {
      // Starting outside the tube (cc >= 0) both roots share a sign: a negative one lies behind.
      const float t = (-b - std::sqrt(discriminant)) / a;
      const float along = Vector3::Dot(m + direction * t, u);
      if (cc >= 0 && t >= 0 && along >= 0 && along <= length) consider(t, UnitOr(mAcross + dAcross * t, direction));
    }
  }
  return best;
}

}  // namespace

std::optional<RayShapeHit> IntersectRay(const PosedShape& shape, Vector3 origin, Vector3 direction,
                                        float maxDistance) {
  std::optional<RayShapeHit> hit;
  switch (shape.kind) {
    case ShapeKind::Sphere: hit = RaySphere(shape, origin, direction); break;
    case ShapeKind::Box: hit = RayBox(shape, origin, direction); break;
    case ShapeKind::Capsule:
      hit = shape.halfSegment > 0 ? RayCapsule(shape, origin, direction) : RaySphere(shape, origin, direction);
      break;
  }
  if (hit && hit->distance > maxDistance) return std::nullopt;
  return hit;
}

bool RayMeetsAabb(const Aabb& box, Vector3 origin, Vector3 direction, float maxDistance) {
  float tEnter = 0, tExit = maxDistance;
  for (int i = 0; i < 3; ++i) {
    const float o = Component(origin, i), d = Component(direction, i);
    const float lo = Component(box.min, i), hi = Component(box.max, i);
    if (std::fabs(d) < kParallel) {
      if (o < lo || o > hi) return false;
      continue;
    }
    float t1 = (lo - o) / d, t2 = (hi - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tEnter = std::max(tEnter, t1);
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  return true;
}

}  // namespace engine::detail
