/*
 * Checks how a scene becomes the draw list of one frame: which renderers turn into mesh items,
 * with what pose, size, colour and shadow flag, and how the camera and ground are filled in. Each
 * test builds objects in the fixture's scene, lets AddWorld fill an empty DrawList and compares
 * the items. Tests about renderers go through Meshes(), which drops the ground, so their indexes
 * follow the order in which the renderers were created. The camera test reads the raw list
 * instead, where the ground comes first.
 */
#include "app/view/WorldView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/MeshRenderer.h"
#include "support/SceneFixture.h"

namespace app {
namespace {

using engine::Quaternion;
using engine::Vector3;

class WorldViewTest : public SceneTest {
 protected:
  engine::MeshRenderer& Renderer(const char* name, Vector3 position, engine::Transform* parent = nullptr) {
    engine::SceneObject& object = scene.CreateObject(name, parent);
    object.GetTransform().SetLocalPosition(position);
    return object.AddComponent<engine::MeshRenderer>();
  }
  // The scene's meshes, without the ground the view lays under them.
  std::vector<MeshItem> Meshes() {
    DrawList frame;
    AddWorld(scene, frame);
    std::vector<MeshItem> meshes;
    for (const MeshItem& m : frame.meshes) {
      // The ground is told apart by width alone, so a test mesh 100 units or wider in x would be
      // dropped with it.
      if (m.scale.x < 100) meshes.push_back(m);
    }
    return meshes;
  }
};

TEST_F(WorldViewTest, MeshIsItsShapeAtTheWorldPoseSizedBySizeTimesWorldScaleInItsOwnClampedColour) {
  engine::SceneObject& shelf = scene.CreateObject("shelf");
  shelf.GetTransform().SetLocalPosition({2, 0, 3});
  shelf.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  shelf.GetTransform().SetLocalScale({2, 2, 2});
  engine::MeshRenderer& book = Renderer("book", {1, 0.5f, 0}, &shelf.GetTransform());
  book.SetShape(engine::PrimitiveShape::Cylinder);
  book.SetSize({0.5f, 1, 0.25f});
  book.GetTransform().SetLocalScale({1, 3, 1});
  // Red lies above 1 and blue below 0, so clamping shows at both ends while green passes through
  // unchanged.
  book.SetColor({1.5f, 0.5f, -1, 1});

  const std::vector<MeshItem> meshes = Meshes();
  ASSERT_EQ(meshes.size(), 1u);
  const MeshItem& m = meshes[0];
  EXPECT_EQ(m.shape, PrimitiveShape::Cylinder);
  EXPECT_EQ(m.position, book.GetTransform().Position());
  // The local (1, 0.5, 0) doubles to (2, 1, 0), the yaw of 90 turns it to (0, 1, -2), and adding
  // (2, 0, 3) gives (2, 1, 1).
  EXPECT_EQ(m.position, (Vector3{2, 1, 1}));  // one unit along the shelf's turned x, scaled by 2
  EXPECT_TRUE(m.rotation == shelf.GetTransform().Rotation());
  // Size times own scale times shelf scale, per axis: 0.5 * 1 * 2 = 1, 1 * 3 * 2 = 6 and 0.25 * 1
  // * 2 = 0.5.
  EXPECT_EQ(m.scale, (Vector3{1, 6, 0.5f}));
  EXPECT_EQ(m.color.r, 1.0f);
  EXPECT_EQ(m.color.g, 0.5f);
  EXPECT_EQ(m.color.b, 0.0f);
  EXPECT_TRUE(m.castsShadow);
}

TEST_F(WorldViewTest, HiddenRenderersAndInactiveObjectsAreNotDrawnAndFlatOnesCastNoShadow) {
  Renderer("hidden", {0, 1, 0}).SetVisible(false);
  engine::MeshRenderer& inactive = Renderer("inactive", {0, 1, 0});
  inactive.Object().SetActive(false);
  engine::SceneObject& closed = scene.CreateObject("closedArea");
  Renderer("underClosed", {0, 1, 0}, &closed.GetTransform());
  // The child renderer is never switched off itself; it must vanish because its parent is
  // inactive.
  closed.SetActive(false);
  engine::MeshRenderer& mark = Renderer("floorMark", {0, 0.005f, 0});
  mark.SetSize({2, 0.01f, 2});
  engine::MeshRenderer& crate = Renderer("crate", {0, 0.5f, 0});

  const std::vector<MeshItem> meshes = Meshes();
  // Of the five renderers only the floor mark and the crate remain, in that order.
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_FALSE(meshes[0].castsShadow) << "a mark on the floor would only shade the floor";
  EXPECT_EQ(meshes[1].position, crate.GetTransform().Position());
  EXPECT_TRUE(meshes[1].castsShadow);
}

TEST_F(WorldViewTest, ARunningCharacterBobsWithEverythingBelowItAndStandsStillOtherwise) {
  engine::SceneObject& player = scene.CreateObject("player");
  engine::Animator& animator = player.AddComponent<engine::Animator>();
  Renderer("body", {0, 0.9f, 0}, &player.GetTransform());
  // The load hangs two levels below the animator, which shows that the bob reaches deeper than
  // direct children.
  Renderer("load", {0, 1.2f, -0.5f}, &scene.CreateObject("stack", &player.GetTransform()).GetTransform());
  Renderer("shelf", {3, 1, 0});

  animator.SetBool("Run", true);
  Frames(8);  // a phase between the steps' ground contacts
  const float bob = RunBob(animator.Phase());
  // With a bob of zero the height checks below would pass without any bobbing, so the test stops
  // here in that case.
  ASSERT_GT(bob, 0.0f);
  ASSERT_LE(bob, kRunBobHeight);
  std::vector<MeshItem> meshes = Meshes();
  ASSERT_EQ(meshes.size(), 3u);
  EXPECT_NEAR(meshes[0].position.y, 0.9f + bob, 1e-5f);
  EXPECT_NEAR(meshes[1].position.y, 1.2f + bob, 1e-5f);
  EXPECT_NEAR(meshes[2].position.y, 1.0f, 1e-6f) << "not below the animator";

  animator.SetBool("Run", false);
  // No frame runs after the flag is cleared, so the bob has to follow the current Run value and
  // not just the phase.
  meshes = Meshes();
  EXPECT_NEAR(meshes[0].position.y, 0.9f, 1e-6f);
}

TEST_F(WorldViewTest, TheViewIsTheMainCameraAndTheGroundLiesUnderTheShop) {
  engine::SceneObject& eye = scene.CreateObject("camera");
  eye.GetTransform().SetLocalPosition({1, 10, -8});
  eye.GetTransform().SetLocalRotation(Quaternion::Euler(45, 10, 0));
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  camera.SetFieldOfView(50);
  camera.SetClipPlanes(0.5f, 150);
  DrawList frame;
  AddWorld(scene, frame);
  EXPECT_EQ(frame.camera.position, (Vector3{1, 10, -8}));
  EXPECT_TRUE(frame.camera.rotation == eye.GetTransform().Rotation());
  EXPECT_EQ(frame.camera.verticalFovDegrees, 50.0f);
  EXPECT_EQ(frame.camera.nearPlane, 0.5f);
  EXPECT_EQ(frame.camera.farPlane, 150.0f);
  ASSERT_FALSE(frame.meshes.empty());
  EXPECT_EQ(frame.meshes[0].shape, PrimitiveShape::Plane);
  EXPECT_LT(frame.meshes[0].position.y, 0.0f);
  EXPECT_FALSE(frame.meshes[0].castsShadow);
}

}  // namespace
}  // namespace app
