/*
 * Checks an image fade that starts at alpha 0 and climbs to the alpha the image had beforehand,
 * leaving red, green and blue alone. The image's colour is set before the first frame, since that
 * frame already shows it transparent. Bad field values are expected to produce one error each that
 * names the field.
 */
#include "utility/FadeInImageColor.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/FieldSetter.h"
#include "support/SceneFixture.h"

namespace {

using FadeInImageColorTest = SceneTest;

TEST_F(FadeInImageColorTest, StartsTransparentAndFadesToTheOriginalAlphaKeepingTheColour) {
  engine::SceneObject& object = scene.CreateObject("Banner");
  auto& image = object.AddComponent<engine::Image>();
  image.SetColor({0.2f, 0.4f, 0.6f, 0.8f});
  auto& fade = object.AddComponent<Vellicor::FadeInImageColor>();
  SetRef(fade, "image", image);
  SetField(fade, "time", 0.5f);

  Frames(1);
  EXPECT_EQ(image.Color().a, 0.0f);
  float previous = 0;
  for (int frame = 0; frame < 40; ++frame) {  // 0.67 s
    Frames(1);
    const engine::Color c = image.Color();
    EXPECT_EQ(c.r, 0.2f);
    EXPECT_EQ(c.g, 0.4f);
    EXPECT_EQ(c.b, 0.6f);
    EXPECT_GE(c.a, previous);
    // The fade runs its whole half second: at 0.4 s it is still on its way.
    if (frame < 24) {
      // The last frame checked is number 23, the 24th of the loop, at 24 / 60 = 0.4 s of the 0.5 s
      // fade.
      EXPECT_LT(c.a, 0.8f) << "already faded in at frame " << frame;
    }
    previous = c.a;
  }
  EXPECT_FLOAT_EQ(image.Color().a, 0.8f);
}

TEST_F(FadeInImageColorTest, BadSceneDataIsLoggedNamingTheField) {
  engine::LogCapture log;
  engine::SceneObject& object = scene.CreateObject("Banner");
  auto& image = object.AddComponent<engine::Image>();
  image.SetColor({1, 1, 1, 0.5f});
  auto& negative = object.AddComponent<Vellicor::FadeInImageColor>();
  SetRef(negative, "image", image);
  SetField(negative, "time", -1.0f);
  // Shares the object with the negative-time fade, so two frames yield both errors, one from each
  // component.
  object.AddComponent<Vellicor::FadeInImageColor>();  // no image

  Frames(2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "'time'"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "'image'"), 1);
  EXPECT_FLOAT_EQ(image.Color().a, 0.5f) << "a bad time fades at once";
}

}  // namespace
