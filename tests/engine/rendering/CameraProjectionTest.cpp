/*
 * Checks how a Camera maps between world points, screen pixels and rays, how it handles a bad
 * field of view, and which camera counts as the main one. The fixture makes one camera in a fresh
 * scene, and most tests compare its projection with positions worked out by trigonometry. The ray
 * test goes the other way, sending projected points back into the world. The last two tests use
 * the scene itself, cloning a template with bad fields and switching camera objects on and off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/rendering/Camera.h"
#include "support/FieldSetter.h"
#include "engine/rendering/RenderingComponents.h"
#include "engine/rendering/VirtualCamera.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// A camera at the origin looking along +Z, fov 60, 1280 × 720: the focal length is
// 360 / tan(30°) pixels and the top edge of the view at depth 10 lies at y = 10 tan(30°).
const float kFocal = 360.0f / std::tan(30.0f * kDeg2Rad);
const float kTopAt10 = 10.0f * std::tan(30.0f * kDeg2Rad);

class CameraProjectionTest : public SceneTest {
 protected:
  void SetUp() override {
    RegisterRenderingComponents();
    camera = &scene.CreateObject("eye").AddComponent<Camera>();
  }
  Camera* camera = nullptr;
};

// Pixels may differ by a hundredth, while the depth, which is in world units, is held to 1e-4.
void ExpectScreen(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2f);
  EXPECT_NEAR(actual.y, expected.y, 1e-2f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(CameraProjectionTest, WorldToScreenPointUsesPixelsFromTheTopLeftAndDepthAlongForward) {
  struct Case {
    Vector3 world;
    Vector3 screen;
    const char* what;
  };
  // A point one unit aside at depth 10 moves by kFocal / 10, about 62.4 pixels. So (1, 1, 10)
  // lands near (702.4, 297.6), with y smaller because pixels count downwards while world y points
  // up.
  const Case cases[] = {
      {{0, 0, 10}, {640, 360, 10}, "straight ahead: the centre"},
      {{1, 1, 10}, {640 + kFocal / 10, 360 - kFocal / 10, 10}, "up and right: upper-right quadrant"},
      {{-2, -1, 5}, {640 - 2 * kFocal / 5, 360 + kFocal / 5, 5}, "down and left: lower-left quadrant"},
      {{0, kTopAt10, 10}, {640, 0, 10}, "the top edge: the vertical field of view"},
      {{kTopAt10 * 16 / 9, 0, 10}, {1280, 360, 10}, "the right edge: the aspect of the viewport"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectScreen(camera->WorldToScreenPoint(c.world), c.screen);
  }
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -3}).z, 0) << "behind the camera";
  // The depth of this point is zero, so a bare perspective division would give infinity.
  const Vector3 inPlane = camera->WorldToScreenPoint({1, 0, 0});
  EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y)) << "a point in the camera's plane";

  camera->SetViewportSize(1920, 1080);
  // The point straight ahead follows the new centre, 1920 / 2 and 1080 / 2.
  ExpectScreen(camera->WorldToScreenPoint({0, 0, 10}), {960, 540, 10});
  EXPECT_THROW(camera->SetViewportSize(0, 1080), ArgumentError);
}

TEST_F(CameraProjectionTest, FollowsTheCameraPose) {
  // Turned a quarter round to look along +X from (0, 2, 0): world +Z is on its left.
  camera->GetTransform().SetPositionAndRotation({0, 2, 0}, Quaternion::Euler(0, 90, 0));
  // Ten units along +X at the camera's own height is straight ahead, so position and rotation must
  // both be undone to reach the centre.
  ExpectScreen(camera->WorldToScreenPoint({10, 2, 0}), {640, 360, 10});
  EXPECT_LT(camera->WorldToScreenPoint({10, 2, 1}).x, 640);
  EXPECT_LT(camera->WorldToScreenPoint({10, 3, 0}).y, 360);
}

TEST_F(CameraProjectionTest, ScreenPointToRayStartsOnTheNearPlaneAndPassesThroughTheProjectedPoint) {
  camera->GetTransform().SetPositionAndRotation({1, 4, -6}, Quaternion::Euler(30, 20, 0));
  const Vector3 forward = camera->GetTransform().Forward();

  const Ray centre = camera->ScreenPointToRay({640, 360, 0});
  EXPECT_EQ(centre.direction, forward);
  EXPECT_EQ(centre.origin, Vector3(1, 4, -6) + forward * Camera::kDefaultNear);

  // Each point goes to the screen and back. The pose is both turned and shifted, so an error in
  // either direction of the mapping makes the ray miss the point.
  for (const Vector3 world : {Vector3(3, 0, 2), Vector3(-2, 1, 5), Vector3(0, 5, 1)}) {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    const Ray ray = camera->ScreenPointToRay(screen);
    // With a unit direction, the dot product is the distance along the ray to the place nearest
    // the point.
    const float along = Vector3::Dot(world - ray.origin, ray.direction);
    EXPECT_NEAR(Vector3::Distance(ray.GetPoint(along), world), 0, 1e-3f) << world;
    EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
  }
}

TEST_F(CameraProjectionTest, BadFieldOfViewIsLoggedWithObjectAndFieldAndFallsBackToSixty) {
  SceneObject& tmpl = scene.CreateTemplate("rig");
  Camera& cameraSource = tmpl.AddComponent<Camera>();
  VirtualCamera& virtualSource = tmpl.AddComponent<VirtualCamera>();
  for (const float bad : {0.0f, -30.0f, 180.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(bad);
    // The bad value is written into the template's field, and the clone made from it has to notice
    // and replace it.
    SetField(cameraSource, "fieldOfView", bad);
    SetField(virtualSource, "fieldOfView", bad);
    // A new capture in each round keeps the expected count at two, one error per component.
    LogCapture log;
    SceneObject& copy = scene.Clone(tmpl);
    EXPECT_EQ(copy.GetComponent<Camera>()->FieldOfView(), 60.0f);
    EXPECT_EQ(copy.GetComponent<VirtualCamera>()->FieldOfView(), 60.0f);
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 matches only at the start of the text, so this is a prefix check.
    EXPECT_EQ(errors[0].rfind("Camera on 'rig': field 'fieldOfView'", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("VirtualCamera on 'rig': field 'fieldOfView'", 0), 0u) << errors[1];
    scene.Destroy(copy);
    Frames(1);
  }
}

TEST_F(CameraProjectionTest, MainIsTheFlaggedActiveCameraElseTheFirstActiveOne) {
  Camera& second = scene.CreateObject("second").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), camera);
  second.SetFlaggedMain(true);
  EXPECT_EQ(Camera::Main(), &second);
  // The flag alone is not enough: an inactive camera loses to an unflagged active one.
  second.Object().SetActive(false);
  EXPECT_EQ(Camera::Main(), camera);
  camera->Object().SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
