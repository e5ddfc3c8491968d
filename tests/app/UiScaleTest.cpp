/*
 * Checks the conversion between window pixels and UI units. UiScaleFor picks one factor for both
 * axes and extends the unit area to fill the window. ToUiUnits brings input into those units, so
 * that ButtonTracker can compare it with button rects.
 */
#include "app/view/UiScale.h"

#include <gtest/gtest.h>

#include "app/render/ButtonTracker.h"

namespace app {
namespace {

TEST(UiScale, TheReferenceScreenIsScaledByTheWindowsSmallerRatioAndReachesEveryEdge) {
  struct Case {
    int width, height;
    float factor;
    int unitsWidth, unitsHeight;
  };
  // For 480 x 360 the factor is min(480 / 1280, 360 / 720) = 0.375, so the width stays 1280 and
  // the height grows to 360 / 0.375 = 960.
  for (const Case& c : {Case{1280, 720, 1.0f, 1280, 720}, Case{1920, 1080, 1.5f, 1280, 720},
                        Case{480, 360, 0.375f, 1280, 960}, Case{640, 720, 0.5f, 1280, 1440},
                        Case{2560, 720, 1.0f, 2560, 720}}) {
    const UiScale scale = UiScaleFor(c.width, c.height);
    EXPECT_FLOAT_EQ(scale.pixelsPerUnit, c.factor) << c.width << " x " << c.height;
    EXPECT_EQ(scale.width, c.unitsWidth) << c.width << " x " << c.height;
    EXPECT_EQ(scale.height, c.unitsHeight) << c.width << " x " << c.height;
  }
}

TEST(UiScale, AClickLandsOnTheButtonWhereItIsDrawnInTheSmallestWindow) {
  const UiScale scale = UiScaleFor(480, 360);
  // The upgrade window's close button at the scene's place (units), drawn at a third of its size.
  OverlayButton close;
  close.id = 1;
  close.rect = {904, 238, 52, 52};
  // The centre (930, 264) in units is (348.75, 99) in pixels, which would miss the rect if left
  // unconverted.
  const float px = (close.rect.x + 26) * scale.pixelsPerUnit, py = (close.rect.y + 26) * scale.pixelsPerUnit;
  InputFrame window;
  window.mousePosition = {px, py};
  window.pointerEvents = {{kMousePointer, PointerPhase::Down, {px, py}}, {kMousePointer, PointerPhase::Up, {px, py}}};
  window.touchesDown = {{5, {px, py}}};
  const InputFrame units = ToUiUnits(window, scale);
  EXPECT_NEAR(units.mousePosition.x, 930, 1e-3);
  EXPECT_NEAR(units.touchesDown[0].position.y, 264, 1e-3);
  ButtonTracker buttons;
  EXPECT_EQ(buttons.Update(units.pointerEvents, {close}), std::vector<int>{1});
}

}  // namespace
}  // namespace app
