/*
 * Pushes known points through the camera, model and shadow matrices and compares the results with
 * values worked out separately from the engine's vector and quaternion maths. The camera tests
 * share Project, which applies view, then projection, then the divide by w. The model and shadow
 * tests apply their matrix directly and read x, y and z without a divide, so they count on w
 * staying 1.
 */
#include "app/render/CameraMatrices.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/vec4.hpp>

namespace app {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Where a world point lands on screen: x and y in normalized device coordinates (+x right,
// +y up), and whether it lies inside the depth range in front of the camera.
struct Projected {
  float x, y;
  bool inDepthRange;
};

Projected Project(const CameraView& camera, Vector3 p, float aspect = 16.0f / 9.0f) {
  const glm::vec4 clip = ProjectionMatrix(camera, aspect) * ViewMatrix(camera) * glm::vec4(p.x, p.y, p.z, 1.0f);
  // A point behind the camera fails on w. The range from -w to w is the OpenGL depth convention;
  // with a matrix built for 0 to w, points slightly nearer than the near plane would still pass.
  const bool depthOk = clip.w > 0 && clip.z >= -clip.w && clip.z <= clip.w;
  // The divide also runs for points behind the camera, where x and y are no usable screen
  // position.
  return {clip.x / clip.w, clip.y / clip.w, depthOk};
}

struct CameraCase {
  const char* name;
  Vector3 position;
  Quaternion rotation;
};

void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraMatricesTest : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraMatricesTest, SeesAlongItsForwardWithRightAndUpOnScreen) {
  CameraView camera;
  camera.position = GetParam().position;
  camera.rotation = GetParam().rotation;
  const Vector3 forward = camera.rotation * Vector3::Forward();
  const Vector3 ahead = camera.position + forward * 10.0f;

  const Projected centre = Project(camera, ahead);
  EXPECT_TRUE(centre.inDepthRange);
  EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
  EXPECT_NEAR(centre.y, 0.0f, 1e-4f);

  const Projected right = Project(camera, ahead + camera.rotation * Vector3::Right());
  // At distance 10 and aspect 16/9, one unit to the right gives x = 1 / (10 * 16/9 * tan(fov/2)),
  // which stays above 0.05 for a vertical field of view up to about 96 degrees.
  EXPECT_GT(right.x, 0.05f);
  EXPECT_NEAR(right.y, 0.0f, 1e-4f);

  const Projected up = Project(camera, ahead + camera.rotation * Vector3::Up());
  EXPECT_GT(up.y, 0.05f);
  EXPECT_NEAR(up.x, 0.0f, 1e-4f);

  EXPECT_FALSE(Project(camera, camera.position - forward * 10.0f).inDepthRange) << "a point behind is not seen";
}

// The shop camera's direction leads from (0, 12, -8) to (0, 0, 3), a point on the plane y = 0.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraMatricesTest,
    ::testing::Values(CameraCase{"AtOriginLookingForward", {0, 0, 0}, Quaternion::Identity()},
                      CameraCase{"TurnedRight", {3, 1, -2}, Quaternion::Euler(0, 90, 0)},
                      CameraCase{"LookingDownAtTheShop", {0, 12, -8}, Quaternion::LookRotation({0, -12, 11})},
                      CameraCase{"RolledAndPitched", {-5, 2, 7}, Quaternion::Euler(30, -120, 25)}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CameraMatrices, IdentityCameraSeesPositiveZAndPositiveXToTheRight) {
  CameraView camera;
  EXPECT_TRUE(Project(camera, {0, 0, 5}).inDepthRange);
  EXPECT_FALSE(Project(camera, {0, 0, -5}).inDepthRange);
  EXPECT_GT(Project(camera, {1, 0, 5}).x, 0.0f);
  EXPECT_GT(Project(camera, {0, 1, 5}).y, 0.0f);
}

TEST(CameraMatrices, DepthRangeEndsAtTheNearAndFarPlanes) {
  CameraView camera;
  camera.nearPlane = 0.5f;
  camera.farPlane = 50.0f;
  // The points sit a little to either side of each plane, not on it, so rounding cannot decide the
  // result.
  EXPECT_FALSE(Project(camera, {0, 0, 0.4f}).inDepthRange);
  EXPECT_TRUE(Project(camera, {0, 0, 0.6f}).inDepthRange);
  EXPECT_TRUE(Project(camera, {0, 0, 49.0f}).inDepthRange);
  EXPECT_FALSE(Project(camera, {0, 0, 51.0f}).inDepthRange);
}

TEST(CameraMatrices, ModelMatrixScalesThenRotatesThenMovesLikeTheEngine) {
  // Unequal scale factors combined with a rotation about all three axes make the order visible:
  // rotating before scaling would give different points.
  const Vector3 position{10, -2, 4}, scale{2, 3, 0.5f};
  const Quaternion rotation = Quaternion::Euler(20, 75, -40);
  const glm::mat4 model = ModelMatrix(position, rotation, scale);
  for (Vector3 local : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0, 0, 1}, Vector3{-0.5f, 0.25f, 2}}) {
    const glm::vec4 world = model * glm::vec4(local.x, local.y, local.z, 1.0f);
    const Vector3 expected = position + rotation * Vector3::Scale(scale, local);
    EXPECT_EQ(Vector3(world.x, world.y, world.z), expected) << "local " << local;
  }
}

// The engine's camera puts a camera-space point (x, y, z) at pixel
// (w/2 + f x / z, h/2 - f y / z) with f = (h/2) / tan(fov/2); the picture must agree with it.
TEST(CameraMatrices, PixelsMatchTheEnginesScreenProjection) {
  CameraView camera;
  camera.position = {2, 3, -4};
  camera.rotation = Quaternion::Euler(25, 40, 0);
  camera.verticalFovDegrees = 50;
  const float width = 1280, height = 720;
  // Here f = 360 / tan(25 degrees), about 772, so the local point (1, 0.5, 4) belongs at pixel
  // (640 + 193, 360 - 96.5) = (833, 263.5).
  const float f = 0.5f * height / std::tan(camera.verticalFovDegrees * 0.5f * engine::kDeg2Rad);
  for (Vector3 local : {Vector3{1, 0.5f, 4}, Vector3{-3, -1, 9}, Vector3{0.2f, 2, 3}}) {
    const Vector3 world = camera.position + camera.rotation * local;
    const Projected p = Project(camera, world, width / height);
    EXPECT_NEAR((p.x * 0.5f + 0.5f) * width, 0.5f * width + f * local.x / local.z, 0.01f) << local;
    // The sign of y flips because pixel rows count downwards from the top while device y points
    // up.
    EXPECT_NEAR((0.5f - p.y * 0.5f) * height, 0.5f * height - f * local.y / local.z, 0.01f) << local;
  }
}

TEST(CameraMatrices, GroundShadowSlidesPointsAlongTheLightOntoTheGround) {
  // This vector is longer than 1, so the matrix is also tested with a light direction that is not
  // normalized.
  const Vector3 light{-0.3f, -1.0f, 0.45f};
  const float ground = 0.25f;
  const glm::mat4 flatten = GroundShadowMatrix(light, ground);
  for (Vector3 p : {Vector3{0, 2, 0}, Vector3{3, 0.25f, -1}, Vector3{-4, 5, 6}}) {
    const glm::vec4 q = flatten * glm::vec4(p.x, p.y, p.z, 1.0f);
    EXPECT_NEAR(q.y, ground, 1e-5f);
    // The cross product is zero when the shift is parallel to the light. From (0, 2, 0) the drop
    // to 0.25 is 1.75, so the point moves by 1.75 * light to (-0.525, 0.25, 0.7875). The point (3,
    // 0.25, -1) is already on the ground and must stay put, which gives a zero shift and passes
    // too.
    const Vector3 moved = Vector3(q.x, q.y, q.z) - p;
    EXPECT_NEAR(Vector3::Cross(moved, light).Magnitude(), 0.0f, 1e-4f) << "moved along the light from " << p;
  }
}

}  // namespace
}  // namespace app
