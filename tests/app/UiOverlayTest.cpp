/*
 * Checks how UiOverlay turns the scene's UI components and world labels into overlay items of a
 * DrawList, and how button ids lead clicks back to their components. Element creates a component,
 * by default under the shared canvas, Build runs the overlay into a new list, and All picks the
 * items of one type while keeping their order. The overlay object lasts for the whole test because
 * ids have to hold between builds. Changes to the scene that need a frame to take effect must be
 * followed by Frames before the next Build.
 */
#include "app/view/UiOverlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "support/SceneFixture.h"

namespace app {
namespace {

using engine::Vector2;

class UiOverlayTest : public SceneTest {
 protected:
  // The member initializer runs before the test body, so Element has its default parent from the
  // start. It relies on the scene of the base class, which is constructed earlier.
  engine::SceneObject& canvas = [this]() -> engine::SceneObject& {
    engine::SceneObject& o = scene.CreateObject("hud");
    o.AddComponent<engine::Canvas>();
    return o;
  }();

  template <class T>
  T& Element(const char* name, Vector2 anchor, Vector2 size, engine::SceneObject* parent = nullptr) {
    T& e = scene.CreateObject(name, &(parent ? *parent : canvas).GetTransform()).template AddComponent<T>();
    e.SetAnchor(anchor);
    // With pivot and anchor both at (0, 0) the rect starts at the canvas origin, so expected
    // coordinates can be read straight from the size.
    e.SetPivot({0, 0});
    e.SetSize(size);
    return e;
  }
  DrawList Build() {
    DrawList frame;
    overlay.Add(scene, frame);
    return frame;
  }
  template <class T>
  static std::vector<T> All(const DrawList& frame) {
    std::vector<T> out;
    for (const OverlayItem& item : frame.overlay) {
      // get_if gives null for an item of another type, so indexes into the result count only items
      // of type T.
      if (const T* t = std::get_if<T>(&item)) out.push_back(*t);
    }
    return out;
  }
  UiOverlay overlay;
};

TEST_F(UiOverlayTest, LabelsSitInTheirRectAsAlignedAndCentredOnItsHeight) {
  struct Case {
    engine::TextAlignment alignment;
    TextAlign drawn;
    float x;
  };
  for (const Case& c : {Case{engine::TextAlignment::Left, TextAlign::Left, 0},
                        Case{engine::TextAlignment::Center, TextAlign::Center, 640},
                        Case{engine::TextAlignment::Right, TextAlign::Right, 1280}}) {
    engine::Text& label = Element<engine::Text>("money", {0, 0}, {1280, 100});
    label.SetText("$120");
    label.SetFontSize(40);
    label.SetAlignment(c.alignment);
    const std::vector<OverlayText> texts = All<OverlayText>(Build());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "$120");
    EXPECT_EQ(texts[0].align, c.drawn);
    // x is the left edge, middle or right edge of the 1280 wide rect, and y is the top of the
    // text: (100 - 40) / 2 = 30.
    EXPECT_EQ(texts[0].position, (Vector2{c.x, 30}));
    EXPECT_EQ(texts[0].sizePixels, 40.0f);
    // Removes this round's label and steps a frame, so that the next round finds one text and not
    // two.
    scene.Destroy(label.Object());
    Frames(1);
  }
}

TEST_F(UiOverlayTest, ButtonsKeepTheirIdAcrossFramesAndClicksFindThemWhileTheyLive) {
  engine::Button& buy = Element<engine::Button>("buy", {0, 0}, {200, 80});
  buy.SetLabel("Buy");
  engine::Button& close = Element<engine::Button>("close", {0.5f, 0.5f}, {60, 60});
  // A disabled button is still drawn; its item just says that it is not interactable.
  close.SetInteractable(false);
  int clicks = 0;
  buy.AddClickListener([&] { ++clicks; });

  std::vector<OverlayButton> buttons = All<OverlayButton>(Build());
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].label, "Buy");
  EXPECT_EQ(buttons[0].rect.width, 200.0f);
  EXPECT_TRUE(buttons[0].interactable);
  EXPECT_FALSE(buttons[1].interactable);
  // A click names a button by the id it was drawn with, so the id has to survive later frames and
  // rebuilds.
  const int buyId = buttons[0].id;
  EXPECT_NE(buyId, buttons[1].id);

  Frames(3);
  buttons = All<OverlayButton>(Build());
  EXPECT_EQ(buttons[0].id, buyId);
  ASSERT_EQ(overlay.ButtonFor(buyId), &buy);
  overlay.ButtonFor(buyId)->Click();
  EXPECT_EQ(clicks, 1);

  scene.Destroy(buy.Object());
  Frames(1);
  // The lookup has to notice the loss by itself, as no Build has run since and a click may still
  // arrive with the old id.
  EXPECT_EQ(overlay.ButtonFor(buyId), nullptr) << "destroyed since the last frame was built";
  Build();
  EXPECT_EQ(overlay.ButtonFor(buyId), nullptr);
}

TEST_F(UiOverlayTest, AFailingClickListenerIsLoggedWithTheButtonsName) {
  engine::Button& buy = Element<engine::Button>("buyCapacity", {0, 0}, {200, 80});
  int later = 0;
  buy.AddClickListener([] { throw std::runtime_error("no money"); });
  // Added after the throwing listener, so its counter shows whether the click went on past the
  // failure.
  buy.AddClickListener([&] { ++later; });
  const int id = All<OverlayButton>(Build()).at(0).id;
  // Capturing starts after the Build, so the lines counted below come from the two clicks.
  engine::LogCapture log;
  overlay.Click(id);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Button \"buyCapacity\": a click listener failed: no money"), 1);
  EXPECT_EQ(later, 0) << "the click ends at the failing listener";
  overlay.Click(id + 100);  // no such button: nothing happens
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(UiOverlayTest, CoinIconsAreDrawnOverTheImageAndOtherImagesAreTheirShape) {
  engine::Image& coin = Element<engine::Image>("moneyTarget", {0, 0}, {56, 56});
  coin.SetIcon("coin");
  coin.SetColor({1, 0.8f, 0.2f, 0.5f});
  // The panel is created second and its rect follows the coin's two, which is why it is looked up
  // at index 2.
  engine::Image& panel = Element<engine::Image>("panel", {0, 0}, {300, 100});
  panel.SetShape(engine::ImageShape::Rounded);
  const DrawList frame = Build();
  const std::vector<OverlayRect> rects = All<OverlayRect>(frame);
  ASSERT_EQ(rects.size(), 3u);  // the coin's rim and face, then the panel
  EXPECT_EQ(rects[0].shape, RectShape::Circle);
  EXPECT_EQ(rects[0].color.a, 0.5f) << "the icon fades with its image";
  EXPECT_EQ(rects[2].shape, RectShape::Rounded);
  EXPECT_EQ(rects[2].rect.width, 300.0f);
  ASSERT_EQ(All<OverlayText>(frame).size(), 1u);  // the coin's mark
}

TEST_F(UiOverlayTest, TheJoystickShowsOnlyWhilePressed) {
  Element<engine::Joystick>("stick", {0.5f, 0.5f}, {0, 0});
  Frames(1);
  EXPECT_TRUE(All<OverlayJoystick>(Build()).empty());

  engine::InputSnapshot press;
  press.touches.push_back({0, {300, 400}, engine::TouchPhase::Began});
  // Feed hands over the snapshot and the frame after it lets the joystick react, so the press and
  // the drag need a frame each.
  scene.System<engine::Input>().Feed(press);
  Frames(1);
  engine::InputSnapshot drag;
  // Finger 0 moves by (40, -30), a distance of 50. The knob is expected right at the finger, while
  // the centre stays where the press began.
  drag.touches.push_back({0, {340, 370}, engine::TouchPhase::Moved});
  scene.System<engine::Input>().Feed(drag);
  Frames(1);
  const std::vector<OverlayJoystick> sticks = All<OverlayJoystick>(Build());
  ASSERT_EQ(sticks.size(), 1u);
  EXPECT_EQ(sticks[0].center, (Vector2{300, 400}));
  EXPECT_EQ(sticks[0].knob, (Vector2{340, 370}));
  EXPECT_EQ(sticks[0].radius, engine::Joystick::kDefaultRadius);
}

TEST_F(UiOverlayTest, WorldTextIsProjectedWithTheMainCameraAndShrinksWithDistance) {
  engine::SceneObject& eye = scene.CreateObject("camera");
  engine::Camera& camera = eye.AddComponent<engine::Camera>();  // at the origin, looking along +Z
  camera.SetViewportSize(1280, 720);
  auto sign = [&](const char* text, engine::Vector3 at) {
    engine::SceneObject& o = scene.CreateObject(text);
    o.GetTransform().SetLocalPosition(at);
    o.AddComponent<engine::WorldText>().SetText(text);
  };
  sign("near", {0, 0, 5});
  sign("far", {0, 0, 10});
  // A point behind the camera has no place on the screen, so three signs give two texts.
  sign("behind", {0, 0, -5});
  const std::vector<OverlayText> texts = All<OverlayText>(Build());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "near");
  EXPECT_EQ(texts[0].align, TextAlign::Center);
  EXPECT_NEAR(texts[0].position.x, 640, 1e-3);
  EXPECT_NEAR(texts[0].position.y + texts[0].sizePixels * 0.5f, 360, 1e-3) << "centred on the point";
  // 0.5 m at 5 m under a 60° field of view on 720 pixels.
  EXPECT_NEAR(texts[0].sizePixels, 0.5f * 360 / std::tan(30 * 3.14159265f / 180) / 5, 1e-2);
  // Twice the distance gives half the size: about 62.4 pixels at 5 m and 31.2 at 10 m.
  EXPECT_NEAR(texts[1].sizePixels, texts[0].sizePixels / 2, 1e-3);
}

TEST_F(UiOverlayTest, WorldTextIsLeftOutBehindTheWorldAndUnderACanvasPanelAndDrawsUnderTheCanvases) {
  engine::SceneObject& eye = scene.CreateObject("camera");
  eye.AddComponent<engine::Camera>().SetViewportSize(1280, 720);  // at the origin, looking along +Z
  auto sign = [&](const char* text, engine::Vector3 at) {
    engine::SceneObject& o = scene.CreateObject(text);
    o.GetTransform().SetLocalPosition(at);
    o.AddComponent<engine::WorldText>().SetText(text);
  };
  sign("seen", {-3, 0, 10});
  // Straight ahead, this label falls on (640, 360), below the window's lower edge at 300, so it is
  // the wall that removes it.
  sign("walled", {0, 0, 10});
  sign("in its sign", {3, 0, 10});
  // At depth 10 a height of 3 is about 187 pixels, so this label is centred near (640, 173). On a
  // canvas 1280 wide the window spans x from 512 to 768 and y from 0 to 300, which covers it.
  sign("under the window", {0, 3, 10});
  // The window covers the top middle of the screen, where "under the window" shows.
  Element<engine::Image>("window", {0.4f, 0}, {256, 300});

  // Build starts from an empty list, so this test fills its own: the meshes must be in the frame
  // before Add decides which labels they hide.
  DrawList frame;
  auto box = [&](engine::Vector3 at, engine::Vector3 size, float alpha = 1) {
    MeshItem mesh;
    mesh.position = at;
    mesh.scale = size;
    mesh.color.a = alpha;
    frame.meshes.push_back(mesh);
  };
  box({0, 0, 5}, {1, 1, 0.2f});        // a wall between the camera and "walled"
  box({-3, 0, 5}, {1, 1, 0.2f}, 0.5f);  // glass: seen through
  box({3, 0, 10}, {1.5f, 0.6f, 0.1f});  // the sign board that holds its own label
  overlay.Add(scene, frame);

  std::vector<std::string> texts;
  for (const OverlayText& t : All<OverlayText>(frame)) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"seen", "in its sign"}));
  // Two labels and the window's rect: later items are drawn on top, so the rect must come last.
  ASSERT_EQ(frame.overlay.size(), 3u);
  EXPECT_TRUE(std::holds_alternative<OverlayRect>(frame.overlay.back())) << "the canvas draws over the labels";
}

}  // namespace
}  // namespace app
