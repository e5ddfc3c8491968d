/*
 * Runs tweens on scene objects and compares the transform, the handle and the awaiting tasks after
 * chosen amounts of game time. Linear easing is set where a midway value is checked, so that the
 * value follows from the elapsed share of the duration. The tests cover natural completion, a
 * kill, a destroyed target, competing tweens, time scale, and tweens changed from inside a
 * completion callback.
 */
#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/tween/Tween.h"
#include "support/SceneFixture.h"

using namespace engine;

class TweenTest : public SceneTest {
 protected:
  void SetUp() override { Frames(1); }  // tweens are made inside a running game, not before it
};

TEST_F(TweenTest, MovesOverItsDurationWithTheEaseAndCompletesOnce) {
  Transform& t = scene.CreateObject("box").GetTransform();
  int completions = 0;
  Tween::Move(t, {10, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  scene.Step(50000);
  EXPECT_NEAR(t.Position().x, 5.0f, 1e-4f);
  EXPECT_EQ(completions, 0);
  scene.Step(50000);
  EXPECT_EQ(t.Position(), Vector3(10, 0, 0));
  // Extra frames after the end, in which a repeated completion would show up.
  Frames(3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillStopsWhereItStandsWithoutItsCompletionButReleasesAwaiters) {
  Transform& t = scene.CreateObject("pad").GetTransform();
  bool completed = false;
  Tween tw = Tween::LocalScale(t, {2, 2, 2}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Task<void> waiting = tw.AwaitCompletion();
  scene.Step(500000);
  tw.Kill();
  const Vector3 where = t.LocalScale();
  Frames(60);
  EXPECT_EQ(t.LocalScale(), where);
  // Half of the second has passed, so the scale is halfway from 1 to 2.
  EXPECT_NEAR(where.x, 1.5f, 1e-3f);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(waiting.IsCompleted());
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsAndReleasesItsAwaiters) {
  SceneObject& item = scene.CreateObject("item");
  Task<void> waiting = Tween::LocalMove(item.GetTransform(), {0, 3, 0}, 0.5f).AwaitCompletion();
  scene.Destroy(item);
  // Two frames are far less than the 0.5 s duration, so the task can only be released by the
  // destruction, not by a normal end.
  Frames(2);
  EXPECT_TRUE(waiting.IsCompleted());
}

TEST_F(TweenTest, OfTwoTweensOfOnePropertyTheLaterTargetWins) {
  Transform& t = scene.CreateObject("book").GetTransform();
  Task<void> first = Tween::LocalMove(t, {0, 0, 10}, 0.5f).AwaitCompletion();
  scene.Step(16667);
  // This one ends well before the first tween's 0.5 s are over. If the first still wrote the
  // position after that, z would finish at 10 instead of 0.
  Task<void> second = Tween::LocalMove(t, {0, 5, 0}, 0.1f).AwaitCompletion();
  Seconds(1);
  EXPECT_EQ(t.LocalPosition(), Vector3(0, 5, 0));
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_TRUE(second.IsCompleted());
}

TEST_F(TweenTest, StandsStillAtTimeScaleZeroAndRefusesNegativeDurations) {
  Transform& t = scene.CreateObject("box").GetTransform();
  Tween::Move(t, {1, 0, 0}, 0.2f);
  scene.GetClock().SetTimeScale(0);
  // More frames than the 0.2 s tween would need at normal speed.
  Frames(100);
  EXPECT_EQ(t.Position(), Vector3(0, 0, 0));
  scene.GetClock().SetTimeScale(1);
  Seconds(0.5);
  EXPECT_EQ(t.Position(), Vector3(1, 0, 0));
  EXPECT_THROW(Tween::Move(t, {}, -1.0f), ArgumentError);
}

TEST_F(TweenTest, TweensStartedAndKilledFromACompletionRunOnAndAnEndedHandleStaysEnded) {
  Transform& a = scene.CreateObject("a").GetTransform();
  Transform& b = scene.CreateObject("b").GetTransform();
  Transform& c = scene.CreateObject("c").GetTransform();
  Tween longOne = Tween::Move(c, {0, 0, 9}, 10.0f);
  Tween first = Tween::Move(a, {1, 0, 0}, 0.01f).SetEase(Ease::Linear);
  Tween next;
  first.OnComplete([&] {
    longOne.Kill();  // a tween later in the list, ended in the same pass
    next = Tween::Move(b, {0, 4, 0}, 0.1f).SetEase(Ease::Linear);
  });
  // 20 ms outlasts the 10 ms tween, so its completion runs inside this step.
  scene.Step(20000);
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(longOne.IsActive());
  const Vector3 stoppedAt = c.Position();
  ASSERT_TRUE(next.IsActive());

  // The ended records are reused by new tweens; the old handles still read as ended and act on
  // nothing.
  Tween reuser = Tween::Move(a, {5, 0, 0}, 1.0f);
  // Both handles refer to ended tweens, so these calls must not reach the new one.
  first.Kill();
  longOne.Kill();
  EXPECT_TRUE(reuser.IsActive());
  scene.Step(50000);
  // Half of 0.1 s gives y = 2. Had the new tween also advanced during the 20 ms step that created
  // it, y would be 2.8.
  EXPECT_NEAR(b.Position().y, 2.0f, 1e-3f);
  EXPECT_EQ(c.Position(), stoppedAt);
  scene.Step(50000);
  EXPECT_EQ(b.Position(), Vector3(0, 4, 0));
  EXPECT_TRUE(reuser.IsActive());
}
