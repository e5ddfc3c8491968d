/*
 * Checks an animator with two behaviours: a steady spin given by weight times speed, and a swing
 * that runs to a target and back in equal half-cycles, with an optional move alongside. Most tests
 * use a frame length that is exact in binary, so checkpoints land on the ends of half-cycles
 * without rounding drift. Tilted parents make local and world rotation differ, so a turn applied
 * in the wrong space shows up.
 */
#include "utility/SimpleAnimator.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "support/SceneFixture.h"

using engine::Vector3;

namespace {

// 1/64 s is exact in binary, so the half-cycle countdown reaches exactly 0 after 2 s.
constexpr engine::Micros kFrame = 15625;
// 64 frames of 15625 microseconds are exactly 1,000,000, so whole seconds are whole frame counts.
constexpr int kFramesPerSecond = 64;

// Compares the components as plain numbers, so 359.99 and 0 degrees count as far apart. The swing
// tests therefore compare rotations with Quaternion::Angle.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what, float tolerance = 1e-2f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class SimpleAnimatorTest : public SceneTest {
 protected:
  // These references are initialised in declaration order after the base class's scene, so the
  // parent must stay above the object that hangs under it.
  engine::SceneObject& parent = scene.CreateObject("Stand");
  engine::SceneObject& object = scene.CreateObject("Sign", &parent.GetTransform());
  engine::Transform& transform = object.GetTransform();
};

TEST_F(SimpleAnimatorTest, Rotate360SpinsTheChosenRotationByWeightTimesSpeed) {
  struct Case {
    const char* name;
    Vector3 norm;
    float speed;
    bool localMove;
    // Only one of the two is checked per case, chosen by localMove; the other is left as {}.
    Vector3 expectedLocal, expectedWorld;
  };
  // Each sign hangs under a stand tilted 30 degrees about x, which tells the local rotation from
  // the world one.
  const Case cases[] = {
      {"default weights do not turn", {0, 0, 0}, 40, false, {0, 0, 0}, {30, 0, 0}},
      {"world spin about Euler y", {0, 1, 0}, 40, false, {}, {30, 80, 0}},
      {"local spin about Euler y", {0, 1, 0}, 40, true, {0, 80, 0}, {}},
      {"weight times speed", {0, 0.5f, 0}, 60, false, {}, {30, 60, 0}},
  };
  std::vector<engine::Transform*> signs;
  for (const Case& c : cases) {
    engine::SceneObject& stand = scene.CreateObject("Stand");
    stand.GetTransform().SetEulerAngles({30, 0, 0});
    engine::SceneObject& sign = scene.CreateObject(c.name, &stand.GetTransform());
    auto& animator = sign.AddComponent<SimpleAnimator>();
    animator.rotate360norm = c.norm;
    animator.rotate360speed = c.speed;
    animator.localMove = c.localMove;
    signs.push_back(&sign.GetTransform());
  }
  // Two seconds: 1 * 40 * 2 gives the 80 degrees of the table, and 0.5 * 60 * 2 gives 60.
  Frames(2 * kFramesPerSecond, kFrame);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    if (c.localMove) ExpectNear(signs[i]->LocalEulerAngles(), c.expectedLocal, c.name);
    else ExpectNear(signs[i]->EulerAngles(), c.expectedWorld, c.name);
  }
}

TEST_F(SimpleAnimatorTest, RotateSwingsOutAndBackEveryHalfCycle) {
  // The stand's tilt about x tells a swing of the world rotation from one of the local rotation.
  parent.GetTransform().SetEulerAngles({30, 0, 0});
  transform.SetLocalPosition({2, 0, 0});
  auto& animator = object.AddComponent<SimpleAnimator>();
  animator.mode = SimpleAnimator::Mode::Rotate;
  animator.time = 2;
  animator.rotateTo = {0, 90, 0};
  animator.moveToLocal = {0, 1, 0};
  animator.enableMovePos = true;
  struct Checkpoint {
    float seconds;
    float yaw;
    float height;
  };
  // With a half-cycle of 2 s, 1 s is halfway out (45 degrees, height 0.5), 2 s is the far end, 3 s
  // is halfway back, 4 s is the start, and 5 s shows that the swing repeats.
  const Checkpoint checkpoints[] = {{1, 45, 0.5f}, {2, 90, 1}, {3, 45, 0.5f}, {4, 0, 0}, {5, 45, 0.5f}};
  float elapsed = 0;
  for (const Checkpoint& c : checkpoints) {
    Frames(static_cast<int>((c.seconds - elapsed) * kFramesPerSecond), kFrame);
    elapsed = c.seconds;
    // The expected rotation keeps the stand's 30 degrees about x beside the swinging yaw, which
    // holds only if the world Euler angles are what turns.
    EXPECT_LT(engine::Quaternion::Angle(transform.Rotation(), engine::Quaternion::Euler(30, c.yaw, 0)), 0.1f)
        << "at " << c.seconds << " s";
    ExpectNear(transform.LocalPosition(), {2, c.height, 0}, "position");
  }
}

TEST_F(SimpleAnimatorTest, AHalfCycleEndsAtTheFirstFrameReachingZeroAndDropsTheOvershoot) {
  auto& animator = object.AddComponent<SimpleAnimator>();
  animator.mode = SimpleAnimator::Mode::Rotate;
  animator.time = 1;
  animator.rotateTo = {0, 90, 0};
  // 0.75 s frames: the first half-cycle ends at 1.5 s, half a second late, and the next one
  // lasts a full second again, so the way back takes two frames.
  const float yaws[] = {67.5f, 135, 67.5f, 0, 67.5f};
  // Each frame turns 0.75 * 90 = 67.5 degrees, even past the target. The countdown goes 1, 0.25,
  // -0.5 and restarts at 1, so two frames lead back from 135 to 0. Carrying the overshoot over
  // would restart it at 0.5 and end the way back after a single frame.
  for (const float yaw : yaws) {
    Frames(1, 750000);
    EXPECT_LT(engine::Quaternion::Angle(transform.Rotation(), engine::Quaternion::Euler(0, yaw, 0)), 0.1f)
        << "expected " << yaw;
  }
}

TEST_F(SimpleAnimatorTest, RotateWithoutMoveNeverTouchesThePosition) {
  parent.GetTransform().SetPosition({0, 3, 0});
  transform.SetLocalPosition({1.25f, -0.5f, 7});
  auto& animator = object.AddComponent<SimpleAnimator>();
  animator.mode = SimpleAnimator::Mode::Rotate;
  // A target is set but enableMovePos is not, so it must have no effect. The position checks below
  // are exact, so even rewriting the position with a rounding error would fail them.
  animator.moveToLocal = {0, 5, 0};
  animator.rotateTo = {0, 0, 45};
  Frames(100, kFrame);
  EXPECT_EQ(transform.LocalPosition().x, 1.25f);
  EXPECT_EQ(transform.LocalPosition().y, -0.5f);
  EXPECT_EQ(transform.LocalPosition().z, 7.0f);
}

TEST_F(SimpleAnimatorTest, StandsStillWhilePausedAndWhenTheHalfCycleIsNotPositive) {
  scene.GetClock().SetTimeScale(0);
  auto& spinner = object.AddComponent<SimpleAnimator>();
  spinner.rotate360norm = {0, 1, 0};
  Frames(10, kFrame);
  ExpectNear(transform.EulerAngles(), {0, 0, 0}, "paused");
  scene.GetClock().SetTimeScale(1);
  // Stops the spinner before time runs again, leaving only the flag to animate in the second half.
  object.SetActive(false);

  // Created here so that it captures only what the second half logs.
  engine::LogCapture log;
  engine::SceneObject& other = scene.CreateObject("Flag");
  auto& swing = other.AddComponent<SimpleAnimator>();
  swing.mode = SimpleAnimator::Mode::Rotate;
  // A half-cycle of 0 leaves nothing to divide the swing by; the object must stay at rest and
  // report the field once across all ten frames.
  swing.time = 0;
  swing.rotateTo = {0, 90, 0};
  swing.moveToLocal = {0, 1, 0};
  swing.enableMovePos = true;
  Frames(10, kFrame);
  ExpectNear(other.GetTransform().EulerAngles(), {0, 0, 0}, "time 0");
  ExpectNear(other.GetTransform().LocalPosition(), {0, 0, 0}, "time 0");
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << "one line, not one per frame";
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "'Flag'"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "'time'"), 1);
}

}  // namespace
