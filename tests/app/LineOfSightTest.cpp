/*
 * Checks IsHidden with one mesh at a time between a fixed eye and a label point. The line drops
 * 8.6 over a depth of 10, and the cases take their places from it: y is 5.7 at z = -5 and 2.26 at
 * z = -1. A table pairs meshes with expected answers, and a copy of one row then tests
 * transparency.
 */
#include "app/view/LineOfSight.h"

#include <gtest/gtest.h>

namespace app {
namespace {

MeshItem Mesh(PrimitiveShape shape, engine::Vector3 at, engine::Vector3 size) {
  MeshItem mesh;
  mesh.shape = shape;
  mesh.position = at;
  mesh.scale = size;
  return mesh;
}

TEST(LineOfSight, WhatStandsOnTheLineHidesThePointWhateverLiesBesideOrBeyondIt) {
  const engine::Vector3 eye{0, 10, -10}, label{0, 1.4f, 0};
  struct Case {
    const char* what;
    MeshItem mesh;
    bool hides;
  };
  const Case cases[] = {
      {"a head between", Mesh(PrimitiveShape::Sphere, {0, 2.26f, -1}, {0.5f, 0.5f, 0.5f}), true},
      {"a box between", Mesh(PrimitiveShape::Box, {0, 5.7f, -5}, {1, 1, 1}), true},
      {"a box beside the line", Mesh(PrimitiveShape::Box, {2, 5.7f, -5}, {1, 1, 1}), false},
      {"a box beyond the point", Mesh(PrimitiveShape::Box, {0, 1, 2}, {1, 1, 1}), false},
      // The corner of the sphere's box is on the line, the sphere itself is not.
      {"a sphere whose box corner is on the line", Mesh(PrimitiveShape::Sphere, {0.45f, 5.7f + 0.45f, -5}, {1, 1, 1}),
       false},
      {"the sign that holds the point", Mesh(PrimitiveShape::Box, {0, 1.4f, 0}, {1.5f, 0.5f, 0.1f}), false},
      {"a floor mark", Mesh(PrimitiveShape::Box, {0, 5.7f, -5}, {3, 0.005f, 3}), false},
      {"a turned wall", [] {
         // Mesh takes no rotation, so this case sets it on a local copy.
         MeshItem wall = Mesh(PrimitiveShape::Box, {0, 5.7f, -5}, {4, 0.2f, 0.2f});
         wall.rotation = engine::Quaternion::Euler(0, 90, 0);
         return wall;
       }(), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsHidden({c.mesh}, eye, label), c.hides) << c.what;
  }
  // This box hides the label when opaque, so only the alpha of 0.4 can change the answer.
  MeshItem glass = cases[1].mesh;
  glass.color.a = 0.4f;
  EXPECT_FALSE(IsHidden({glass}, eye, label)) << "see-through meshes hide nothing";
}

}  // namespace
}  // namespace app
