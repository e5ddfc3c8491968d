/*
 * Fades an image's alpha under exact time steps and checks that red, green and blue stay with
 * whoever set them last. The later cases cover two fades on one image, a destroyed image and
 * refused arguments.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/async/Task.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageFade.h"
#include "support/SceneFixture.h"

using namespace engine;

class ImageFadeTest : public SceneTest {
 protected:
  void SetUp() override { Frames(1); }
  Image& image = scene.CreateObject("logo").AddComponent<Image>();
};

TEST_F(ImageFadeTest, FadesTheAlphaToItsTargetAndLeavesTheColourAlone) {
  image.SetColor({0.2f, 0.4f, 0.6f, 0});
  FadeAlpha(image, 0.8f, 0.5f).SetEase(Ease::Linear);
  // Half of the 0.5 s fade: 0.8 * 0.5 = 0.4.
  scene.Step(250000);
  EXPECT_NEAR(image.Color().a, 0.4f, 1e-4f);
  image.SetColor({1, 0, 0, image.Color().a});  // a colour change meanwhile is kept
  Seconds(0.5);
  EXPECT_EQ(image.Color(), Color(1, 0, 0, 0.8f));
}

TEST_F(ImageFadeTest, ALaterFadeTakesOverAndADestroyedImageEndsItsFade) {
  image.SetColor({1, 1, 1, 1});
  Task<void> first = FadeAlpha(image, 0, 1.0f).AwaitCompletion();
  scene.Step(100000);
  // Started 0.1 s into a 1 s fade towards 0. Had the first one gone on, the alpha would be 0 after
  // the 1.5 s below instead of 1.
  FadeAlpha(image, 1, 0.2f);
  Seconds(1.5);
  EXPECT_EQ(image.Color().a, 1.0f);
  EXPECT_TRUE(first.IsCompleted());

  Task<void> fading = FadeAlpha(image, 0, 1.0f).AwaitCompletion();
  scene.Destroy(image.Object());
  Frames(2);
  EXPECT_TRUE(fading.IsCompleted());
}

TEST_F(ImageFadeTest, RefusesANonFiniteAlphaOrDuration) {
  // Bad arguments throw at the call itself, without a frame having to run.
  EXPECT_THROW(FadeAlpha(image, NAN, 1), ArgumentError);
  EXPECT_THROW(FadeAlpha(image, 1, -1), ArgumentError);
}
