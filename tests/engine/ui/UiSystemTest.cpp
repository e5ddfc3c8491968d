/*
 * Builds small trees of canvases and elements and checks the order in which they are drawn, which
 * button a point hits, and what a clone takes over. Drawing and hit testing rely on the same
 * order: what is drawn last lies on top and is hit first. No frames are run; the queries answer
 * for the tree as it stands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Flattens the layers into one list of names, with a canvas in brackets ahead of its own elements,
// so a single comparison covers both levels of the order.
std::vector<std::string> Names(const std::vector<CanvasLayer>& layers) {
  std::vector<std::string> out;
  for (const auto& layer : layers) {
    out.push_back("[" + layer.canvas->Object().Name() + "]");
    for (const UiElement* e : layer.elements) out.push_back(e->Object().Name());
  }
  return out;
}

}  // namespace

class UiSystemTest : public SceneTest {
 protected:
  SceneObject& MakeCanvas(const char* name, int sortOrder, Transform* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.AddComponent<Canvas>().SetSortOrder(sortOrder);
    return o;
  }
  template <class T>
  T& Make(const char* name, SceneObject& parent) {
    return scene.CreateObject(name, &parent.GetTransform()).AddComponent<T>();
  }
  UiSystem& ui = scene.System<UiSystem>();
};

TEST_F(UiSystemTest, DrawOrderIsCanvasesBySortOrderThenEachCanvasDepthFirstWithoutInactiveParts) {
  // Created in an order that differs from the sort order, so creation order alone cannot give the
  // expected list.
  SceneObject& window = MakeCanvas("window", 10);
  SceneObject& hud = MakeCanvas("hud", 0);
  SceneObject& hidden = MakeCanvas("hidden", -5);
  Make<Image>("backdrop", window);
  Image& panel = Make<Image>("panel", window);
  // A child of the panel, so depth first puts it before "buy", the panel's next sibling.
  Make<Text>("price", panel.Object());
  Make<Button>("buy", window);
  Make<Text>("money", hud);
  Make<Image>("gone", hud).Object().SetActive(false);
  // A canvas nested in another forms its own layer and sorts by its own number: 5 puts it between
  // hud at 0 and window at 10, without its parent's order added.
  SceneObject& popup = MakeCanvas("popup", 5, &hud.GetTransform());
  Make<Image>("toast", popup);
  Make<Image>("never", hidden);
  hidden.SetActive(false);

  EXPECT_EQ(Names(ui.DrawOrder()), (std::vector<std::string>{"[hud]", "money", "[popup]", "toast", "[window]",
                                                               "backdrop", "panel", "price", "buy"}));
}

TEST_F(UiSystemTest, FindButtonAtGivesTheTopmostInteractableButtonUnderThePoint) {
  SceneObject& low = MakeCanvas("low", 0);
  SceneObject& high = MakeCanvas("high", 1);
  // Centred on (640, 360), so it covers x 590..690; "first" lies on exactly the same area in the
  // higher canvas.
  Button& under = Make<Button>("under", low);       // 1280 x 720 screen: centred, 100 x 100
  Button& first = Make<Button>("first", high);
  Button& later = Make<Button>("later", high);
  later.SetOffset({30, 0});                          // x 620..720

  // The point x = 680 lies inside all three buttons.
  EXPECT_EQ(ui.FindButtonAt({680, 360}), &later) << "later siblings draw on top";
  // x = 600 is left of the shifted button, which starts at 620.
  EXPECT_EQ(ui.FindButtonAt({600, 360}), &first);
  // A button that is not interactable is passed over and does not shield the ones beneath it.
  later.SetInteractable(false);
  EXPECT_EQ(ui.FindButtonAt({680, 360}), &first);
  high.SetActive(false);
  EXPECT_EQ(ui.FindButtonAt({680, 360}), &under) << "a hidden window takes no clicks";
  EXPECT_EQ(ui.FindButtonAt({10, 10}), nullptr);
}

TEST_F(UiSystemTest, EveryUiTypeIsRegisteredAndCloningCopiesItsSceneData) {
  RegisterUiComponents();
  // A second registration must leave the registry usable, since several fixtures may call it in
  // one process.
  RegisterUiComponents();  // harmless again
  for (const char* name : {"Canvas", "Text", "WorldText", "Image", "Button", "InputField", "Joystick"})
    EXPECT_NE(ComponentRegistry::Instance().Find(name), nullptr) << name;

  SceneObject& window = MakeCanvas("window", 0);
  Button& buy = Make<Button>("buy", window);
  buy.SetLabel("Buy");
  buy.SetInteractable(false);
  buy.SetOffset({0, 120});
  int clicks = 0;
  buy.AddClickListener([&] { ++clicks; });
  Button& copy = scene.Clone(buy, {.parent = &window.GetTransform()});
  EXPECT_EQ(copy.Label(), "Buy");
  EXPECT_FALSE(copy.IsInteractable());
  // The copied offset is applied in the layout of the clone: 1280 / 2 + 0 and 720 / 2 + 120.
  EXPECT_EQ(copy.ScreenPosition(), Vector2(640, 480));
  EXPECT_EQ(copy.ClickListenerCount(), 0u) << "listeners belong to the original";
}
