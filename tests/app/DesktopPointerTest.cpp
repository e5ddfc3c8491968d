// The mouse as the game meets it on the desktop: the window's pointer steps go through the SDK
// screen's filter and the touch tracker into a scene with the touch dispatcher and the joystick,
// and through the same filter to the overlay's buttons, as the desktop run wires them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/CoveredPresses.h"
#include "app/input/TouchTracker.h"
#include "app/render/ButtonTracker.h"
#include "engine/input/Host.h"
#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"
#include "support/SceneFixture.h"
#include "utility/TouchHandler.h"

namespace app {
namespace {

constexpr int kBuy = 3;

class DesktopPointer : public SceneTest {
 protected:
  DesktopPointer() {
    engine::Host::SetEditor(false);
    stick.SetRadius(100);
    handler.Subscribe([this] { heard.push_back("start"); },
                      [this](bool pressed) { heard.push_back(pressed ? "pressed" : "released"); },
                      [this] { heard.push_back("stop"); });
    OverlayButton buy;
    buy.id = kBuy;
    buy.rect = {0, 0, 100, 100};
    overlay.push_back(buy);
  }
  ~DesktopPointer() override { engine::Host::SetEditor(wasEditor_); }

  /// One frame whose window saw `events` and holds the left button as `buttonDown` after them;
  /// `covered`: the SDK's screen shows. Returns what the touch dispatcher reported in it.
  std::vector<std::string> Frame(std::vector<PointerEvent> events, bool buttonDown, bool covered = false) {
    InputFrame window;
    window.pointerEvents = std::move(events);
    window.mouseLeftDown = buttonDown;
    const InputFrame input = covers.Filter(window, covered);
    scene.System<engine::Input>().Feed(touches.Update(input));
    const std::vector<int> got = buttons.Update(input.pointerEvents, overlay);
    clicked.insert(clicked.end(), got.begin(), got.end());
    heard.clear();
    Frames(1);
    return heard;
  }

  static PointerEvent Mouse(PointerPhase phase, float x, float y) { return {kMousePointer, phase, {x, y}}; }

  const bool wasEditor_ = engine::Host::IsEditor();
  Vellicor::TouchHandler& handler = scene.CreateObject("Character").AddComponent<Vellicor::TouchHandler>();
  engine::Joystick& stick = scene.CreateObject("Stick").AddComponent<engine::Joystick>();
  CoveredPresses covers;
  TouchTracker touches;
  ButtonTracker buttons;
  std::vector<OverlayItem> overlay;
  std::vector<std::string> heard;
  std::vector<int> clicked;
};

using Heard = std::vector<std::string>;

TEST_F(DesktopPointer, TheFrameInWhichTheButtonLiftsReportsNothingAndTheNextOneTheRelease) {
  EXPECT_EQ(Frame({Mouse(PointerPhase::Down, 500, 500)}, true), (Heard{"start", "pressed"}));
  EXPECT_EQ(Frame({Mouse(PointerPhase::Move, 500, 400)}, true), Heard{"pressed"});
  EXPECT_EQ(stick.Direction(), (engine::Vector2{0, 1}));
  EXPECT_EQ(Frame({Mouse(PointerPhase::Up, 500, 400)}, false), Heard{}) << "the lift frame moves nothing";
  EXPECT_EQ(stick.Direction(), (engine::Vector2{0, 0}));
  EXPECT_EQ(Frame({}, false), (Heard{"stop", "released"}));
  EXPECT_EQ(Frame({}, false), Heard{"released"});
}

TEST_F(DesktopPointer, LosingTheFocusMidDragLetsTheStickGoAndTheButtonStillDownOnReturnDrivesNothing) {
  Frame({Mouse(PointerPhase::Down, 500, 500)}, true);
  Frame({Mouse(PointerPhase::Move, 600, 500)}, true);
  ASSERT_TRUE(stick.IsPressed());
  // Focus lost: the window cancels the press and forgets the button.
  Frame({Mouse(PointerPhase::Cancel, 600, 500)}, false);
  EXPECT_FALSE(stick.IsPressed());
  EXPECT_EQ(stick.Direction(), (engine::Vector2{0, 0}));
  EXPECT_EQ(Frame({}, false), (Heard{"stop", "released"}));
  // Back, with the button read as still held, then moved and released: no press for the game.
  EXPECT_EQ(Frame({Mouse(PointerPhase::Move, 700, 500)}, true), Heard{"released"});
  EXPECT_FALSE(stick.IsPressed());
  EXPECT_EQ(Frame({Mouse(PointerPhase::Up, 700, 500)}, false), Heard{"released"});
}

TEST_F(DesktopPointer, APressBegunUnderTheSdkScreenNeitherClicksNorSteersAfterItCloses) {
  Frame({Mouse(PointerPhase::Down, 50, 50)}, true, true);
  EXPECT_EQ(Frame({Mouse(PointerPhase::Move, 60, 50)}, true, false), Heard{"released"}) << "the screen has closed";
  EXPECT_FALSE(stick.IsPressed());
  Frame({Mouse(PointerPhase::Up, 50, 50)}, false, false);
  EXPECT_TRUE(clicked.empty());
  // The next press is the game's again.
  Frame({Mouse(PointerPhase::Down, 50, 50)}, true);
  Frame({Mouse(PointerPhase::Up, 50, 50)}, false);
  EXPECT_EQ(clicked, std::vector<int>{kBuy});
}

TEST_F(DesktopPointer, ThePressUnderWayWhenTheSdkScreenOpensIsCancelled) {
  Frame({Mouse(PointerPhase::Down, 50, 50)}, true);
  Frame({}, true, true);
  EXPECT_FALSE(stick.IsPressed());
  Frame({}, true, false);
  Frame({Mouse(PointerPhase::Up, 50, 50)}, false, false);
  EXPECT_TRUE(clicked.empty());
}

}  // namespace
}  // namespace app
