/*
 * Places elements under a canvas on a 1000 x 500 screen and compares positions with hand-worked
 * values. An element's position is the anchor's point in the parent rect plus the offset, and the
 * pivot decides which point of the element sits there. The result is written to the Transform, so
 * moving an element by hand or by a tween works on the same position until the next layout. The
 * last case covers bad values found at creation.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "support/FieldSetter.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Creates an element under the given parent and places it. Anchor and pivot are fractions of the
// parent's and the element's own size, (0, 0) being top left and (1, 1) bottom right; offset and
// size are in pixels.
template <class T>
T& Element(Scene& scene, const char* name, Transform& parent, Vector2 anchor, Vector2 pivot, Vector2 offset,
           Vector2 size) {
  T& e = scene.CreateObject(name, &parent).AddComponent<T>();
  e.SetAnchor(anchor);
  e.SetPivot(pivot);
  e.SetOffset(offset);
  e.SetSize(size);
  return e;
}

}  // namespace

class LayoutTest : public SceneTest {
 protected:
  void SetUp() override {
    RegisterUiComponents();
    // The canvas below is a member and already exists when SetUp runs, so this call also has to
    // lay out a canvas made earlier.
    scene.System<UiSystem>().SetScreenSize(1000, 500);
  }
  SceneObject& canvasObject = scene.CreateObject("hud");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
  Transform& hud = canvasObject.GetTransform();
};

TEST_F(LayoutTest, AnchorsAndOffsetsBecomeTheTransformsScreenPositionInsideTheParentRect) {
  Image& panel = Element<Image>(scene, "panel", hud, {0, 0}, {0, 0}, {10, 20}, {200, 100});
  Text& price = Element<Text>(scene, "price", panel.GetTransform(), {1, 1}, {1, 1}, {-5, -5}, {80, 30});
  Image& bar = Element<Image>(scene, "bar", hud, {0.5f, 1}, {0.5f, 1}, {0, -40}, {300, 20});

  EXPECT_EQ(panel.ScreenPosition(), Vector2(10, 20));
  // The panel covers x 10..210 and y 20..120; its corner (210, 120) plus (-5, -5) gives (205,
  // 115).
  EXPECT_EQ(price.ScreenPosition(), Vector2(205, 115)) << "the parent's bottom-right corner, 5 px in";
  const UiRect r = price.ScreenRect();
  // With pivot (1, 1) the position is the bottom-right corner, so the top left is (205 - 80, 115 -
  // 30).
  EXPECT_EQ(Vector2(r.x, r.y), Vector2(125, 85));
  // Half of 1000 across, and 500 - 40 from the top.
  EXPECT_EQ(bar.ScreenPosition(), Vector2(500, 460));
  EXPECT_EQ(bar.GetTransform().Position().x, 500) << "the screen position is the world position";
}

TEST_F(LayoutTest, ANewScreenSizeLaysOutEveryCanvasIncludingHiddenWindows) {
  SceneObject& window = scene.CreateObject("window");
  Canvas& windowCanvas = window.AddComponent<Canvas>();
  Image& close = Element<Image>(scene, "close", window.GetTransform(), {1, 0}, {1, 0}, {-10, 10}, {40, 40});
  Image& bar = Element<Image>(scene, "bar", hud, {0.5f, 1}, {0.5f, 1}, {0, -40}, {300, 20});
  // Hidden before the size changes, so its new layout cannot come from being shown again.
  window.SetActive(false);

  scene.System<UiSystem>().SetScreenSize(2000, 1000);
  EXPECT_EQ(bar.ScreenPosition(), Vector2(1000, 960));
  // The right edge moved to 2000, and the offset keeps the button 10 px inside it.
  EXPECT_EQ(close.ScreenPosition(), Vector2(1990, 10));
  EXPECT_EQ(windowCanvas.ScreenWidth(), 2000);

  SceneObject& later = scene.CreateObject("later");
  EXPECT_EQ(later.AddComponent<Canvas>().ScreenHeight(), 1000) << "a canvas made later takes the screen size";
  EXPECT_THROW(scene.System<UiSystem>().SetScreenSize(0, 1000), ArgumentError);
  EXPECT_THROW(canvas.Layout(1000, -1), ArgumentError);
}

TEST_F(LayoutTest, APositionSetByHandStaysUntilTheNextLayoutAndAnElementUnderNoCanvasIsLeftAlone) {
  Image& icon = Element<Image>(scene, "icon", hud, {0, 0}, {0.5f, 0.5f}, {50, 50}, {32, 32});
  icon.GetTransform().SetPosition({400, 300, 12});
  // Running frames does not lay out by itself, or the hand-set position would be lost here.
  Frames(3);
  EXPECT_EQ(icon.ScreenPosition(), Vector2(400, 300));
  // The pivot is the centre, so the left edge is 400 - 32 / 2.
  EXPECT_EQ(icon.ScreenRect().x, 384) << "the rect follows the Transform";
  canvas.Layout(1000, 500);
  EXPECT_EQ(icon.GetTransform().Position(), Vector3(50, 50, 12)) << "layout writes x and y, keeps z";

  SceneObject& loose = scene.CreateObject("loose");
  loose.GetTransform().SetPosition({1, 2, 3});
  // Setting an offset triggers no move without a canvas above the element.
  loose.AddComponent<Image>().SetOffset({100, 100});
  EXPECT_EQ(loose.GetTransform().Position(), Vector3(1, 2, 3));
}

// The flying money icon: a clone of an inactive template under the canvas, placed at a screen
// point, moved to the target image's position and destroyed at the end.
TEST_F(LayoutTest, AnIconClonedUnderTheCanvasCanBePlacedAtAScreenPointAndTweenedToATargetImage) {
  Frames(1);  // tweens run inside a running game
  Image& target = Element<Image>(scene, "moneyTarget", hud, {0, 0}, {0.5f, 0.5f}, {60, 40}, {48, 48});
  Image& icon = Element<Image>(scene, "moneyIcon", hud, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {32, 32});
  icon.SetIcon("coin");
  icon.SetColor({1, 0.8f, 0, 1});
  icon.Object().SetActive(false);

  // The template is inactive, so the clone is switched on separately before its position is read.
  Image& clone = scene.Clone(icon, {.parent = &hud});
  clone.Object().SetActive(true);
  EXPECT_EQ(clone.ScreenPosition(), Vector2(500, 250)) << "laid out at creation like its template";
  EXPECT_EQ(clone.Icon(), "coin");
  EXPECT_EQ(clone.Color(), Color(1, 0.8f, 0, 1));

  // Placed after activation, because the layout at creation would overwrite an earlier position.
  clone.GetTransform().SetPosition({700, 420, 9.5f});
  bool arrived = false;
  Tween::Move(clone.GetTransform(), target.GetTransform().Position(), 0.7f).OnComplete([&] {
    arrived = true;
    // Checked inside the callback, as the clone is destroyed on the next line and must not be
    // touched afterwards.
    EXPECT_EQ(clone.ScreenPosition(), Vector2(60, 40));
    scene.Destroy(clone.Object());
  });
  Seconds(0.35);
  const Vector2 halfway = clone.ScreenPosition();
  // Only bounds are checked, because the tween uses the default ease and the midpoint depends on
  // it.
  EXPECT_LT(halfway.x, 700);
  EXPECT_GT(halfway.x, 60);
  Seconds(0.5);
  EXPECT_TRUE(arrived);
  // The inactive template is not counted by FindAll.
  EXPECT_EQ(scene.FindAll<Image>().size(), 1u) << "only the target is left";
}

TEST_F(LayoutTest, BadPlacementAndFontSizesFromSceneDataAreLoggedAtCreationAndReplaced) {
  struct Case {
    const char* field;
    Vector2 value;
    Vector2 sane;
  };
  // A negative size is made positive and a NaN size component becomes 0, with the good component
  // kept. A non-finite anchor falls back to the centre and a NaN offset to zero.
  const Case cases[] = {
      {"size", {-40, 30}, {40, 30}},
      {"size", {NAN, 30}, {0, 30}},
      {"anchor", {INFINITY, 0}, {0.5f, 0.5f}},
      {"offset", {0, NAN}, {0, 0}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    SceneObject& o = scene.CreateObject("badImage", &hud);
    // The object is inactive while the bad value is written, so creation, where values are
    // checked, happens at the SetActive(true) below.
    o.SetActive(false);
    Image& image = o.AddComponent<Image>();
    SetField(image, c.field, c.value);
    o.SetActive(true);
    const Vector2 now = std::string(c.field) == "size" ? image.Size()
                        : std::string(c.field) == "anchor" ? image.Anchor() : image.Offset();
    EXPECT_EQ(now, c.sane) << c.field;
    EXPECT_EQ(log.Count(LogLevel::Error, std::string("'") + c.field + "'"), 1) << c.field;
    EXPECT_EQ(log.Count(LogLevel::Error, "Image on 'badImage'"), 1) << c.field;
  }

  LogCapture log;
  SceneObject& o = scene.CreateObject("label", &hud);
  o.SetActive(false);
  Text& text = o.AddComponent<Text>();
  SetField(text, "fontSize", -3.0f);
  // Text and joystick share one object, and both must report their own field when it is activated.
  Joystick& stick = o.AddComponent<Joystick>();
  SetField(stick, "radius", 0.0f);
  o.SetActive(true);
  EXPECT_EQ(text.FontSize(), Text::kDefaultFontSize);
  EXPECT_EQ(stick.Radius(), Joystick::kDefaultRadius);
  EXPECT_EQ(log.Count(LogLevel::Error, "'fontSize'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "'radius'"), 1);
}
