/*
 * Checks the built-in shapes in two stages. BuildPrimitiveMesh must give each shape its fixed unit
 * size, unit normals and outward winding; FitShape and FitVertex must then stretch those vertices
 * to a requested extent. Both suites are parameterized, so a new shape or extent is covered by
 * adding a row to the Values list.
 */
#include "app/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace app {
namespace {

struct ShapeCase {
  const char* name;
  PrimitiveShape shape;
  glm::vec3 minCorner, maxCorner;  // as built; the capsule is laid into its box by FitShape
  // False for the flat plane: its vertices lie at y = 0, so a vertical normal gives a dot product
  // of 0 with them and the outward test cannot apply.
  bool closed;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshTest, HasTheUnitSizeOfItsShape) {
  const MeshData mesh = BuildPrimitiveMesh(GetParam().shape);
  ASSERT_FALSE(mesh.vertices.empty());
  // Both corners start from a real vertex, which is why the mesh must not be empty.
  glm::vec3 lo = mesh.vertices[0].position, hi = lo;
  for (const MeshVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(lo[i], GetParam().minCorner[i], 1e-5f) << "axis " << i;
    EXPECT_NEAR(hi[i], GetParam().maxCorner[i], 1e-5f) << "axis " << i;
  }
}

// Culling keeps only triangles that wind outward, so a mesh whose winding disagrees with its
// normals would show holes, and a normal pointing inward would light the wrong side.
TEST_P(PrimitiveMeshTest, TrianglesWindOutwardAlongUnitNormals) {
  const MeshData mesh = BuildPrimitiveMesh(GetParam().shape);
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (const MeshVertex& v : mesh.vertices) {
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
    if (GetParam().closed) {
      // The origin lies inside each closed shape, so a vertex's own position serves as its outward
      // direction.
      EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << "normal points out of the shape";
    }
  }
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    // Checked before the lookups below, which would otherwise read past the end of the vertices.
    ASSERT_LT(std::max({a, b, c}), mesh.vertices.size());
    const glm::vec3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position, pc = mesh.vertices[c].position;
    // The cross product points to the side from which a, b, c run counter-clockwise, and its
    // length is twice the triangle's area. Swapping two indices flips it, which the dot product
    // with the summed normals then shows as negative.
    const glm::vec3 face = glm::cross(pb - pa, pc - pa);
    ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << t / 3 << " has no area";
    const glm::vec3 normals = mesh.vertices[a].normal + mesh.vertices[b].normal + mesh.vertices[c].normal;
    EXPECT_GT(glm::dot(face, normals), 0.0f) << "triangle " << t / 3 << " winds inward";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(ShapeCase{"Box", PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{"Sphere", PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{"Cylinder", PrimitiveShape::Cylinder, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      ShapeCase{"Capsule", PrimitiveShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      ShapeCase{"Plane", PrimitiveShape::Plane, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, false}),
    [](const auto& p) { return std::string(p.param.name); });

struct FitCase {
  const char* name;
  PrimitiveShape shape;
  glm::vec3 extent;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ShapeFitTest : public ::testing::TestWithParam<FitCase> {};

// Whatever the extent, the shape fills exactly its box, and a capsule's caps stay round.
TEST_P(ShapeFitTest, FillsTheBoxOfItsExtent) {
  const FitCase& c = GetParam();
  const ShapeFit fit = FitShape(c.shape, c.extent);
  const MeshData mesh = BuildPrimitiveMesh(c.shape);
  // Starts inverted, so the first fitted vertex replaces both corners.
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh.vertices) {
    const glm::vec3 p = FitVertex(fit, v.position);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  for (int i = 0; i < 3; ++i) {
    // Size and centre are checked apart: hi - lo is the size and hi + lo is twice the centre. An
    // extent may be negative, as in MirroredCapsule, where y = -2 must still fill a height of 2.
    EXPECT_NEAR(hi[i] - lo[i], std::fabs(c.extent[i]), 1e-4f) << "axis " << i;
    EXPECT_NEAR(hi[i] + lo[i], 0.0f, 1e-4f) << "centred on axis " << i;
  }
  // Round caps need a height of at least the width. TallCapsule (0.8, 1.7, 0.8) must scale its
  // caps by 0.8 on y, and OvalCapsule (0.5, 3, 1) by 1, the wider side.
  // SquatCapsuleBecomesAnEllipsoid, 1 high and 2 wide, has no room for them and skips this check.
  if (fit.capsule && std::fabs(c.extent.y) >= std::max(c.extent.x, c.extent.z)) {
    EXPECT_NEAR(std::fabs(fit.scale.y), std::max(c.extent.x, c.extent.z), 1e-5f) << "caps as tall as they are wide";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Extents, ShapeFitTest,
    ::testing::Values(FitCase{"TallCapsule", PrimitiveShape::Capsule, {0.8f, 1.7f, 0.8f}},
                      FitCase{"CapsuleAsTallAsWide", PrimitiveShape::Capsule, {1, 1, 1}},
                      FitCase{"SquatCapsuleBecomesAnEllipsoid", PrimitiveShape::Capsule, {2, 1, 2}},
                      FitCase{"OvalCapsule", PrimitiveShape::Capsule, {0.5f, 3, 1}},
                      FitCase{"MirroredCapsule", PrimitiveShape::Capsule, {0.6f, -2, 0.6f}},
                      FitCase{"StretchedCylinder", PrimitiveShape::Cylinder, {0.3f, 4, 0.3f}},
                      FitCase{"FlatBox", PrimitiveShape::Box, {3, 0.1f, 2}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace app
