#include "engine/physics/detail/Overlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Component(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void SetComponent(Vector3& v, int i, float value) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value; }

// World point into the box's frame (origin at its centre, axes its local axes).
Vector3 ToBoxLocal(const PosedShape& box, Vector3 p) {
  const Vector3 d = p - box.center;
  return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

// Squared distance from a box-local point to the box.
float SqrDistanceLocalPointBox(Vector3 p, Vector3 e) {
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const float v = Component(p, i), h = Component(e, i);
    const float excess = v < -h ? -h - v : (v > h ? v - h : 0.0f);
    sum += excess * excess;
  }
  return sum;
}

// Whether the box-local segment a–b passes through the box (slab clipping of t in [0, 1]).
bool LocalSegmentMeetsBox(Vector3 a, Vector3 b, Vector3 e) {
  float tMin = 0, tMax = 1;
  const Vector3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    const float o = Component(a, i), di = Component(d, i), h = Component(e, i);
    if (std::fabs(di) < 1e-12f) {
      if (o < -h || o > h) return false;
      continue;
    }
    float t1 = (-h - o) / di, t2 = (h - o) / di;
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  return true;
}

// Squared distance from the box-local segment a–b to the box; returns early with any value at
// or below `enough` once one is found (pass a negative `enough` for the exact distance).
float SqrDistanceLocalSegmentBox(Vector3 a, Vector3 b, Vector3 e, float enough) {
  if (LocalSegmentMeetsBox(a, b, e)) return 0;
  // Disjoint: the closest pair has an end of the segment on its side, or a box edge on the
  // box's side (a face-interior closest point means the segment runs parallel to that face,
  // and sliding along it reaches an end or an edge at the same distance).
  float best = std::min(SqrDistanceLocalPointBox(a, e), SqrDistanceLocalPointBox(b, e));
  if (best <= enough) return best;
  for (int axis = 0; axis < 3; ++axis) {
    const int j = (axis + 1) % 3, k = (axis + 2) % 3;
    const float aj = Component(a, j), bj = Component(b, j), ak = Component(a, k), bk = Component(b, k);
    const float ej = Component(e, j), ek = Component(e, k), ei = Component(e, axis);
    for (int corner = 0; corner < 4; ++corner) {
      const bool plusJ = corner & 1, plusK = corner & 2;
      const float sj = plusJ ? ej : -ej;
      const float sk = plusK ? ek : -ek;
      // An edge can be nearest only to a point past both faces that meet at it, so the
      // segment must reach beyond both.
      const bool pastJ = plusJ ? std::max(aj, bj) >= sj : std::min(aj, bj) <= sj;
      const bool pastK = plusK ? std::max(ak, bk) >= sk : std::min(ak, bk) <= sk;
      if (!pastJ || !pastK) continue;
      Vector3 from, to;
      SetComponent(from, j, sj);
      SetComponent(from, k, sk);
      to = from;
      SetComponent(from, axis, -ei);
      SetComponent(to, axis, ei);
      best = std::min(best, SqrDistanceSegmentSegment(a, b, from, to));
      if (best <= enough) return best;
    }
  }
  return best;
}

bool InsideBox(const PosedShape& box, Vector3 p) {
  const Vector3 d = p - box.center;
  return std::fabs(Vector3::Dot(d, box.axis[0])) <= box.halfExtents.x &&
         std::fabs(Vector3::Dot(d, box.axis[1])) <= box.halfExtents.y &&
         std::fabs(Vector3::Dot(d, box.axis[2])) <= box.halfExtents.z;
}

bool Contains(const Aabb& outer, const Aabb& inner) {
  return (outer.min.x <= inner.min.x) & (outer.min.y <= inner.min.y) & (outer.min.z <= inner.min.z) &
         (inner.max.x <= outer.max.x) & (inner.max.y <= outer.max.y) & (inner.max.z <= outer.max.z);
}

bool BoxBox(const PosedShape& a, const PosedShape& b) {
  // Most pairs that reach here overlap (an item lying in a zone, a zone on the floor), and most
  // zones and floors are upright boxes: their bounds, or a centre inside the other box, settle
  // most cases before the fifteen axes.
  if (a.axisAligned || b.axisAligned) {
    if (!Overlaps(a.bounds, b.bounds)) return false;
    if (a.axisAligned && b.axisAligned) return true;
    if (a.axisAligned ? Contains(a.bounds, b.bounds) : Contains(b.bounds, a.bounds)) return true;
  }
  if (InsideBox(a, b.center) || InsideBox(b, a.center)) return true;
  constexpr float kParallelTolerance = 1e-6f;
  float r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]) + kParallelTolerance;
    }
  const Vector3 d = b.center - a.center;
  const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
  const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};

  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::fabs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(dist) > ra + eb[j]) return false;
  }
  // Axes a.axis[i] × b.axis[j], expressed in a's frame.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(dist) > ra + rb) return false;
    }
  }
  return true;
}

bool BoxSphere(const PosedShape& box, const PosedShape& sphere) {
  return SqrDistanceLocalPointBox(ToBoxLocal(box, sphere.center), box.halfExtents) <=
         sphere.radius * sphere.radius;
}

bool BoxCapsule(const PosedShape& box, const PosedShape& capsule) {
  if (InsideBox(box, capsule.center)) return true;
  if (box.axisAligned && Contains(box.bounds, capsule.bounds)) return true;
  const float reach = capsule.radius * capsule.radius;
  return SqrDistanceLocalSegmentBox(ToBoxLocal(box, capsule.SegmentStart()), ToBoxLocal(box, capsule.SegmentEnd()),
                                    box.halfExtents, reach) <= reach;
}

// Spheres and capsules alike: a core segment (a point for a sphere) grown by a radius.
bool Rounded(const PosedShape& a, const PosedShape& b) {
  const float reach = a.radius + b.radius;
  float sqrDistance;
  if (a.halfSegment == 0 && b.halfSegment == 0) {
    sqrDistance = (a.center - b.center).SqrMagnitude();
  } else if (a.halfSegment == 0) {
    sqrDistance = SqrDistancePointSegment(a.center, b.SegmentStart(), b.SegmentEnd());
  } else if (b.halfSegment == 0) {
    sqrDistance = SqrDistancePointSegment(b.center, a.SegmentStart(), a.SegmentEnd());
  } else {
    sqrDistance = SqrDistanceSegmentSegment(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(), b.SegmentEnd());
  }
  return sqrDistance <= reach * reach;
}

}  // namespace

float SqrDistancePointSegment(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float lengthSquared = ab.SqrMagnitude();
  const float t = lengthSquared > 0 ? Clamp01(Vector3::Dot(p - a, ab) / lengthSquared) : 0.0f;
  return (p - (a + ab * t)).SqrMagnitude();
}

float SqrDistanceSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
  float s = 0, t = 0;
  if (a == 0 && e == 0) {
    // two points
  } else if (a == 0) {
    t = Clamp01(f / e);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e == 0) {
      s = Clamp01(-c / a);
    } else {
      const float b = Vector3::Dot(d1, d2);
      // The closest points of the two lines. a·e − b² and b·f − c·e are written as cross
      // products (Lagrange's identity): the plain form cancels badly for nearly parallel
      // segments, and upright capsules side by side are the common case here.
      const Vector3 n = Vector3::Cross(d1, d2);
      const float denom = n.SqrMagnitude();
      // Parallel (or within 1e-6 rad): any s is as good; start from p1 and let the clamps settle it.
      s = denom > 1e-12f * a * e ? Clamp01(Vector3::Dot(n, Vector3::Cross(d2, r)) / denom) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

float SqrDistanceSegmentBox(Vector3 a, Vector3 b, const PosedShape& box) {
  return SqrDistanceLocalSegmentBox(ToBoxLocal(box, a), ToBoxLocal(box, b), box.halfExtents, -1);
}

bool ShapesOverlap(const PosedShape& a, const PosedShape& b) {
  const bool aBox = a.kind == ShapeKind::Box, bBox = b.kind == ShapeKind::Box;
  if (aBox && bBox) return BoxBox(a, b);
  if (aBox) return b.kind == ShapeKind::Sphere || b.halfSegment == 0 ? BoxSphere(a, b) : BoxCapsule(a, b);
  if (bBox) return a.kind == ShapeKind::Sphere || a.halfSegment == 0 ? BoxSphere(b, a) : BoxCapsule(b, a);
  return Rounded(a, b);
}

}  // namespace engine::detail
