#pragma once
// Triangle meshes of the primitive shapes, built on the CPU once and uploaded by the renderer.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "app/render/DrawList.h"

namespace app {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;  ///< unit length, pointing out of the shape
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle
};

/// Builds `shape` filling the box from -0.5 to 0.5 on every axis (see PrimitiveShape; the plane
/// lies at y = 0). The capsule is the exception: two hemispheres of radius 0.5 centred at
/// y = ±0.5 joined by a band, which the renderer moves apart or together to fill any box.
/// Every triangle (a, b, c) winds so that (b - a) × (c - a) points out of the shape, the side
/// its normals face.
MeshData BuildPrimitiveMesh(PrimitiveShape shape);

/// How a mesh from BuildPrimitiveMesh is laid into the box of a MeshItem's extent. The mesh
/// shader does the same per vertex as FitVertex; keep the two alike.
struct ShapeFit {
  glm::vec3 scale{1.0f};
  bool capsule = false;
  float capsuleShift = 0;  ///< how far each capsule half moves from the centre after scaling
};

/// The fit of `shape` to a box of `extent` (signed: a negative component mirrors).
ShapeFit FitShape(PrimitiveShape shape, glm::vec3 extent);
/// Where the mesh point `p` lands in the item's local space under `fit`.
glm::vec3 FitVertex(const ShapeFit& fit, glm::vec3 p);

}  // namespace app
