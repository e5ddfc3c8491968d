#include "app/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace app {
namespace {

// Enough segments that a silhouette reads as round at phone-screen sizes; they cost nothing next
// to the pixels.
constexpr int kSegments = 32;
constexpr int kRings = 16;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

std::uint32_t AddVertex(MeshData& mesh, glm::vec3 position, glm::vec3 normal) {
  mesh.vertices.push_back({position, glm::normalize(normal)});
  return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Adds a triangle, swapping two corners when needed so that it faces along `outward`.
void AddTriangle(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, glm::vec3 outward) {
  const glm::vec3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position, pc = mesh.vertices[c].position;
  if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void AddQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, glm::vec3 outward) {
  AddTriangle(mesh, a, b, c, outward);
  AddTriangle(mesh, a, c, d, outward);
}

MeshData Box() {
  MeshData mesh;
  const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const glm::vec3 n = axes[axis] * sign;
      const glm::vec3 u = axes[(axis + 1) % 3] * 0.5f;
      const glm::vec3 v = axes[(axis + 2) % 3] * 0.5f;
      const glm::vec3 centre = n * 0.5f;
      const auto a = AddVertex(mesh, centre - u - v, n);
      const auto b = AddVertex(mesh, centre + u - v, n);
      const auto c = AddVertex(mesh, centre + u + v, n);
      const auto d = AddVertex(mesh, centre - u + v, n);
      AddQuad(mesh, a, b, c, d, n);
    }
  }
  return mesh;
}

MeshData Plane() {
  MeshData mesh;
  const glm::vec3 up{0, 1, 0};
  const auto a = AddVertex(mesh, {-0.5f, 0, -0.5f}, up);
  const auto b = AddVertex(mesh, {0.5f, 0, -0.5f}, up);
  const auto c = AddVertex(mesh, {0.5f, 0, 0.5f}, up);
  const auto d = AddVertex(mesh, {-0.5f, 0, 0.5f}, up);
  AddQuad(mesh, a, b, c, d, up);
  return mesh;
}

// A sphere of radius 0.5 split at the equator, its halves `halfGap` above and below it: a sphere
// when the gap is 0, a capsule when it is 0.5. The band between the halves is the side.
MeshData StretchedSphere(float halfGap) {
  MeshData mesh;
  const float radius = 0.5f;
  // Rings from the north pole (0) to the south pole (kRings); with a gap the equator ring is
  // doubled, one copy per half, and the band between the copies is the side.
  std::vector<std::uint32_t> rows;  // first vertex of each ring
  int ringCount = 0;
  auto addRing = [&](float polar, float yOffset) {
    rows.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
    for (int s = 0; s <= kSegments; ++s) {
      const float azimuth = kTau * static_cast<float>(s) / kSegments;
      const glm::vec3 n{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
      AddVertex(mesh, n * radius + glm::vec3{0, yOffset, 0}, n);
    }
    ++ringCount;
  };
  const float step = std::numbers::pi_v<float> / kRings;
  for (int r = 0; r <= kRings / 2; ++r) addRing(step * r, halfGap);
  for (int r = kRings / 2 + (halfGap > 0 ? 0 : 1); r <= kRings; ++r) addRing(step * r, -halfGap);
  for (int r = 0; r + 1 < ringCount; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const std::uint32_t a = rows[r] + s, b = rows[r] + s + 1;
      const std::uint32_t c = rows[r + 1] + s + 1, d = rows[r + 1] + s;
      const glm::vec3 outward = mesh.vertices[a].normal + mesh.vertices[c].normal;
      // Rows touching a pole have one corner repeated; keep the triangle that has area.
      const bool northPole = r == 0, southPole = r + 2 == ringCount;
      if (!northPole) AddTriangle(mesh, a, b, c, outward);
      if (!southPole) AddTriangle(mesh, a, c, d, outward);
    }
  }
  return mesh;
}

MeshData Cylinder() {
  MeshData mesh;
  const float radius = 0.5f, halfHeight = 0.5f;
  for (int s = 0; s < kSegments; ++s) {
    const float a0 = kTau * static_cast<float>(s) / kSegments, a1 = kTau * static_cast<float>(s + 1) / kSegments;
    const glm::vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
    const auto b0 = AddVertex(mesh, n0 * radius - glm::vec3{0, halfHeight, 0}, n0);
    const auto b1 = AddVertex(mesh, n1 * radius - glm::vec3{0, halfHeight, 0}, n1);
    const auto t1 = AddVertex(mesh, n1 * radius + glm::vec3{0, halfHeight, 0}, n1);
    const auto t0 = AddVertex(mesh, n0 * radius + glm::vec3{0, halfHeight, 0}, n0);
    AddQuad(mesh, b0, b1, t1, t0, n0 + n1);
  }
  for (float sign : {1.0f, -1.0f}) {
    const glm::vec3 n{0, sign, 0};
    const auto centre = AddVertex(mesh, n * halfHeight, n);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= kSegments; ++s) {
      const float a = kTau * static_cast<float>(s) / kSegments;
      AddVertex(mesh, glm::vec3{std::cos(a) * radius, sign * halfHeight, std::sin(a) * radius}, n);
    }
    for (int s = 0; s < kSegments; ++s) AddTriangle(mesh, centre, first + s, first + s + 1, n);
  }
  return mesh;
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box: return Box();
    case PrimitiveShape::Cylinder: return Cylinder();
    case PrimitiveShape::Sphere: return StretchedSphere(0.0f);
    case PrimitiveShape::Capsule: return StretchedSphere(0.5f);
    case PrimitiveShape::Plane: return Plane();
  }
  return Box();
}

ShapeFit FitShape(PrimitiveShape shape, glm::vec3 extent) {
  ShapeFit fit;
  fit.scale = extent;
  if (shape == PrimitiveShape::Capsule) {
    // Caps keep the larger horizontal radius, unless the box is too short for two of them: then
    // the capsule is the ellipsoid that fills the box.
    const float halfHeight = std::fabs(extent.y) * 0.5f;
    const float capHeight = std::min(halfHeight, std::max(std::fabs(extent.x), std::fabs(extent.z)) * 0.5f);
    fit.capsule = true;
    fit.scale.y = std::copysign(2.0f * capHeight, extent.y);
    fit.capsuleShift = std::copysign(halfHeight - capHeight, extent.y);
  }
  return fit;
}

glm::vec3 FitVertex(const ShapeFit& fit, glm::vec3 p) {
  if (!fit.capsule) return p * fit.scale;
  const float side = p.y > 0 ? 1.0f : -1.0f;  // the capsule mesh has no vertex at y = 0
  p.y -= side * 0.5f;  // each half back onto the centre: a sphere of diameter 1
  glm::vec3 local = p * fit.scale;
  local.y += side * fit.capsuleShift;
  return local;
}

}  // namespace app
