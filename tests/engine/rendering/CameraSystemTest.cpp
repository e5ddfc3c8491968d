/*
 * Checks how CameraSystem picks one virtual camera by priority and moves the real Camera to its
 * pose and field of view. The fixture places a real camera and two virtual ones. Tests change
 * priorities, targets or active states, let frames or seconds pass, and then compare the real
 * camera with the expected virtual one. A frame has to run after a change before its effect can be
 * seen, and a blend needs further time unless its length is set to zero.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/CameraSystem.h"
#include "engine/rendering/RenderingComponents.h"
#include "engine/rendering/VirtualCamera.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// The shop's set-up: a follow camera between the counter camera's two priorities.
class CameraSystemTest : public SceneTest {
 protected:
  void SetUp() override {
    RegisterRenderingComponents();
    main = &scene.CreateObject("main camera").AddComponent<Camera>();
    // follow has priority 7 and counter 5, so follow wins at rest. Raising counter to 15 takes the
    // view, and putting it back to 5 returns it.
    follow = &MakeCamera("follow", {0, 10, -10}, Quaternion::Euler(45, 0, 0), 7, 50);
    counter = &MakeCamera("counter", {5, 3, 5}, Quaternion::Euler(10, 180, 0), 5, 35);
  }
  VirtualCamera& MakeCamera(const char* name, Vector3 position, Quaternion rotation, int priority, float fov) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPositionAndRotation(position, rotation);
    VirtualCamera& c = o.AddComponent<VirtualCamera>();
    c.SetPriority(priority);
    c.SetFieldOfView(fov);
    return c;
  }
  // Matches only when no blend is under way, or in the first frame of one, when the view still
  // stands at the old camera.
  void ExpectMainAt(const VirtualCamera& c) {
    const Transform& t = c.GetTransform();
    EXPECT_EQ(main->GetTransform().Position(), t.Position()) << "shows " << c.Object().Name();
    EXPECT_EQ(main->GetTransform().Rotation(), t.Rotation()) << "shows " << c.Object().Name();
    EXPECT_FLOAT_EQ(main->FieldOfView(), c.FieldOfView());
  }
  CameraSystem& system() { return scene.System<CameraSystem>(); }

  Camera* main = nullptr;
  VirtualCamera* follow = nullptr;
  VirtualCamera* counter = nullptr;
};

TEST_F(CameraSystemTest, RaisingACameraBlendsToItAndLoweringItGivesTheViewBack) {
  Frames(1);
  ExpectMainAt(*follow);  // the first choice cuts
  EXPECT_FALSE(system().IsBlending());

  counter->SetPriority(15);
  Frames(1);
  EXPECT_EQ(system().Live(), counter);
  EXPECT_TRUE(system().IsBlending());
  ExpectMainAt(*follow);  // the blend starts where the view stood
  Seconds(0.25);
  const Vector3 halfway = main->GetTransform().Position();
  EXPECT_NE(halfway, follow->GetTransform().Position());
  EXPECT_NE(halfway, counter->GetTransform().Position());
  // Together with the quarter second above this makes 0.55 s, enough for the default blend to
  // finish.
  Seconds(0.3);
  EXPECT_FALSE(system().IsBlending());
  ExpectMainAt(*counter);

  counter->SetPriority(5);
  Seconds(0.6);
  EXPECT_EQ(system().Live(), follow);
  ExpectMainAt(*follow);
}

TEST_F(CameraSystemTest, TheBlendRunsOnScaledTimeAndTracksTheMovingTarget) {
  Frames(1);
  counter->SetPriority(15);
  Frames(3);
  // Three frames bring the view part of the way, so the pause is tested in the middle of a blend.
  const Vector3 held = main->GetTransform().Position();
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(main->GetTransform().Position(), held) << "paused";
  EXPECT_TRUE(system().IsBlending());
  // The scale has to return to 1 before the wait, or the blend would stay frozen.
  Time::SetTimeScale(1);
  counter->GetTransform().SetPosition({8, 3, 5});  // the blend ends on the live pose
  Seconds(0.6);
  ExpectMainAt(*counter);
}

TEST_F(CameraSystemTest, AmongEqualPrioritiesTheLastToReachItWins) {
  VirtualCamera& tutorial = MakeCamera("tutorial", {-4, 6, 0}, Quaternion::Euler(30, 90, 0), 5, 40);
  // Without blending a single frame shows the winner, so each step below checks the choice alone.
  system().SetBlendSeconds(0);
  Frames(1);
  tutorial.SetPriority(15);
  // counter gets to 15 after tutorial, which makes it the later arrival.
  counter->SetPriority(15);
  Frames(1);
  ExpectMainAt(*counter);

  tutorial.SetPriority(15);  // already there: not a new arrival
  Frames(1);
  ExpectMainAt(*counter);

  // Dropping to 14 and returning counts as a new arrival even though no frame runs in between.
  tutorial.SetPriority(14);
  tutorial.SetPriority(15);
  Frames(1);
  ExpectMainAt(tutorial);

  tutorial.Object().SetActive(false);  // an inactive camera is no candidate
  Frames(1);
  ExpectMainAt(*counter);
  tutorial.Object().SetActive(true);  // coming back counts as arriving
  Frames(1);
  ExpectMainAt(tutorial);

  // With both back at 5, follow wins by its priority of 7, whatever the order of arrival.
  tutorial.SetPriority(5);
  counter->SetPriority(5);
  Frames(1);
  ExpectMainAt(*follow);
}

TEST_F(CameraSystemTest, FollowAndLookAtTargetsSetThePoseAndADestroyedTargetFallsBackToTheOwnPose) {
  SceneObject& hero = scene.CreateObject("hero");
  hero.GetTransform().SetPosition({2, 0, 3});
  follow->SetFollow(&hero.GetTransform());
  follow->SetFollowOffset({0, 6, -6});
  follow->SetLookAt(&hero.GetTransform());
  Frames(1);
  // The hero at (2, 0, 3) plus the offset (0, 6, -6) gives (2, 6, -3). From there the hero lies
  // along (0, -6, 6), which normalizes to the direction below.
  EXPECT_EQ(main->GetTransform().Position(), Vector3(2, 6, -3));
  EXPECT_EQ(main->GetTransform().Forward(), Vector3(0, -1, 1).Normalized());

  hero.GetTransform().SetPosition({4, 0, 3});
  Frames(1);
  EXPECT_EQ(main->GetTransform().Position(), Vector3(4, 6, -3)) << "follows every frame";

  LogCapture log;
  scene.Destroy(hero);
  // Three frames run without the target, yet each warning is expected once, so it must not repeat
  // per frame.
  Frames(3);
  ExpectMainAt(*follow);
  EXPECT_EQ(log.Count(LogLevel::Warning, "VirtualCamera on 'follow': the 'follow' target has been destroyed"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'lookAt' target has been destroyed"), 1);
}

TEST_F(CameraSystemTest, DestroyingTheLiveCameraBlendsBackToTheBestOfTheRest) {
  counter->SetPriority(15);
  Frames(1);
  // counter was raised before the first frame, so it is the first choice and is shown without a
  // blend.
  ExpectMainAt(*counter);
  scene.Destroy(counter->Object());
  // This frame lets the system notice the loss and choose follow. The time after it completes the
  // blend.
  Frames(1);
  Seconds(0.6);
  EXPECT_EQ(system().Live(), follow);
  ExpectMainAt(*follow);
}

}  // namespace
