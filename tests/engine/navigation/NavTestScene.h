#pragma once
// Small shop-like layouts for the navigation tests, and the checks they share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"

namespace engine::navtest {

constexpr float kFrame = 1.0f / 60.0f;

/// A floor slab 0.2 m thick whose top is at y = 0.
inline NavBox Floor(float minX, float maxX, float minZ, float maxZ) {
  return {{(minX + maxX) / 2, -0.1f, (minZ + maxZ) / 2}, {(maxX - minX) / 2, 0.1f, (maxZ - minZ) / 2}};
}

/// An upright obstacle standing on the floor, `height` tall.
inline NavBox Obstacle(float centerX, float centerZ, float halfX, float halfZ, float height = 1.0f,
                       Quaternion rotation = Quaternion::Identity()) {
  return {{centerX, height / 2, centerZ}, {halfX, height / 2, halfZ}, rotation};
}

/// Whether `p`, seen from above, lies inside the box's footprint or within `margin` of it.
inline bool InFootprint(Vector3 p, const NavBox& box, float margin = 0.0f) {
  const Vector3 local = box.rotation.Inverse() * (p - box.center);
  const float dx = std::max(std::fabs(local.x) - box.halfExtents.x, 0.0f);
  const float dz = std::max(std::fabs(local.z) - box.halfExtents.z, 0.0f);
  return std::hypot(dx, dz) <= margin;
}

inline float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// Builds the mesh, or fails the test with the build's own error text.
inline NavMesh BuildMesh(const NavMeshInput& input, const NavMeshSettings& settings = {}) {
  NavMeshBuildResult result = NavMesh::Build(input, settings);
  if (!result) throw std::runtime_error("NavMesh::Build failed: " + result.error);
  return std::move(*result.mesh);
}

/// Steps the crowd at 60 Hz until `done` holds or `maxSeconds` of simulated time have passed;
/// `eachFrame` runs after every step. Returns whether `done` came true.
inline bool StepUntil(NavCrowd& crowd, const std::function<bool()>& done, float maxSeconds,
                      const std::function<void()>& eachFrame = {}) {
  const int maxFrames = static_cast<int>(maxSeconds / kFrame);
  for (int frame = 0; frame < maxFrames; ++frame) {
    if (done()) return true;
    crowd.Update(kFrame);
    if (eachFrame) eachFrame();
  }
  return done();
}

inline void Step(NavCrowd& crowd, int frames) {
  for (int i = 0; i < frames; ++i) crowd.Update(kFrame);
}

}  // namespace engine::navtest
