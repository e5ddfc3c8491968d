/*
 * Pins down what callers may expect of an Animator: a parameter comes into being with its first
 * write and keeps that kind, and the phase adds up scaled time multiplied by speed while "Run" is
 * true. The tests share the one animator that SetUp puts on "hero", except the clone test, which
 * builds its own template.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

class AnimatorTest : public SceneTest {
 protected:
  void SetUp() override {
    RegisterAnimationComponents();
    animator = &scene.CreateObject("hero").AddComponent<Animator>();
  }
  // Set by SetUp before each test body; the component sits on a scene object, so the test must not
  // delete it.
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, UnknownParametersReadAsZeroAndSpeedStartsAtOne) {
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_EQ(animator->GetInteger("ChipCount"), 0);
  EXPECT_EQ(animator->GetFloat("Blend"), 0.0f);
  EXPECT_FALSE(animator->HasParameter("Run"));
  EXPECT_EQ(animator->Speed(), 1.0f);
}

TEST_F(AnimatorTest, WritesCreateParametersThatKeepTheirKind) {
  animator->SetBool("Run", true);
  animator->SetInteger("ChipCount", 7);
  animator->SetFloat("Blend", 0.25f);
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_EQ(animator->GetInteger("ChipCount"), 7);
  EXPECT_EQ(animator->GetFloat("Blend"), 0.25f);

  LogCapture log;
  animator->SetInteger("Run", 3);
  EXPECT_TRUE(animator->GetBool("Run")) << "a write of another kind must not retype the parameter";
  // Reading with the wrong kind gives zero, the same answer as for an unknown parameter.
  EXPECT_EQ(animator->GetInteger("Run"), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "'hero': parameter 'Run' is bool, not integer"), 1);
}

TEST_F(AnimatorTest, PhaseAdvancesWithScaledTimeAndSpeedOnlyWhileRunning) {
  Frames(10);
  EXPECT_EQ(animator->Phase(), 0.0f) << "idle";

  animator->SetBool("Run", true);
  animator->SetSpeed(0.5f);
  Frames(60);
  // One second of frames at half speed: 60 * 0.016667 * 0.5 is about 0.5.
  EXPECT_NEAR(animator->Phase(), 60 * 0.016667f * 0.5f, 1e-4f);

  const float before = animator->Phase();
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_EQ(animator->Phase(), before) << "paused";
  Time::SetTimeScale(1);
  animator->SetBool("Run", false);
  Frames(30);
  // Clearing Run holds the phase where it was instead of resetting it.
  EXPECT_EQ(animator->Phase(), before) << "stopped running";
}

TEST_F(AnimatorTest, CloneCopiesSpeedButNotParameters) {
  SceneObject& tmpl = scene.CreateTemplate("customer");
  Animator& source = tmpl.AddComponent<Animator>();
  source.SetSpeed(2);
  source.SetBool("Run", true);
  Animator& copy = scene.Clone(source);
  EXPECT_EQ(copy.Speed(), 2.0f);
  EXPECT_FALSE(copy.HasParameter("Run"));
}

}  // namespace
