#include "app/view/LineOfSight.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// Thinner than this along any axis, a mesh hides nothing worth hiding a label for.
constexpr float kFlat = 0.01f;

// The segment from `a` to `b` in the unit shape of `mesh` (its box spans [-1, 1] on each axis).
struct LocalSegment {
  engine::Vector3 from, to;
};

LocalSegment ToUnit(const MeshItem& mesh, engine::Vector3 a, engine::Vector3 b) {
  const engine::Quaternion inverse = mesh.rotation.Normalized().Inverse();
  auto unit = [&](engine::Vector3 p) {
    const engine::Vector3 local = inverse * (p - mesh.position);
    return engine::Vector3{local.x * 2 / mesh.scale.x, local.y * 2 / mesh.scale.y, local.z * 2 / mesh.scale.z};
  };
  return {unit(a), unit(b)};
}

bool InsideUnit(const MeshItem& mesh, engine::Vector3 p) {
  if (mesh.shape == PrimitiveShape::Sphere) return p.SqrMagnitude() <= 1;
  return std::fabs(p.x) <= 1 && std::fabs(p.y) <= 1 && std::fabs(p.z) <= 1;
}

// Whether the segment meets the unit box: the slab test.
bool CrossesUnitBox(const LocalSegment& s) {
  const engine::Vector3 d = s.to - s.from;
  float enter = 0, leave = 1;
  const float from[3] = {s.from.x, s.from.y, s.from.z}, step[3] = {d.x, d.y, d.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(step[axis]) < 1e-9f) {
      if (std::fabs(from[axis]) > 1) return false;
      continue;
    }
    float t0 = (-1 - from[axis]) / step[axis], t1 = (1 - from[axis]) / step[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// Whether the segment meets the unit sphere.
bool CrossesUnitSphere(const LocalSegment& s) {
  const engine::Vector3 d = s.to - s.from;
  const float a = d.SqrMagnitude();
  if (a < 1e-12f) return s.from.SqrMagnitude() <= 1;
  const float t = std::clamp(-engine::Vector3::Dot(s.from, d) / a, 0.0f, 1.0f);
  return (s.from + d * t).SqrMagnitude() <= 1;
}

}  // namespace

bool IsHidden(const std::vector<MeshItem>& meshes, engine::Vector3 eye, engine::Vector3 point) {
  for (const MeshItem& mesh : meshes) {
    if (mesh.shape == PrimitiveShape::Plane || mesh.color.a < 1) continue;
    const engine::Vector3 size{std::fabs(mesh.scale.x), std::fabs(mesh.scale.y), std::fabs(mesh.scale.z)};
    if (size.x < kFlat || size.y < kFlat || size.z < kFlat) continue;
    const LocalSegment s = ToUnit(mesh, eye, point);
    if (InsideUnit(mesh, s.to)) continue;
    if (mesh.shape == PrimitiveShape::Sphere ? CrossesUnitSphere(s) : CrossesUnitBox(s)) return true;
  }
  return false;
}

}  // namespace app
