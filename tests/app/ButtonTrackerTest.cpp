#include "app/render/ButtonTracker.h"

#include <gtest/gtest.h>

namespace app {
namespace {

constexpr int kBuy = 7, kClose = 9;

std::vector<OverlayItem> Buttons() {
  OverlayButton buy;
  buy.id = kBuy;
  // Position, then size: this covers x from 100 to 300 and y from 100 to 180.
  buy.rect = {100, 100, 200, 80};
  OverlayButton close;  // overlaps the right end of "buy" and lies on top of it
  close.id = kClose;
  // Covers x from 260 to 320 and y from 90 to 150, so (280, 120) lies in both buttons.
  close.rect = {260, 90, 60, 60};
  OverlayText caption;  // not a button: never clicked, never in the way
  caption.position = {0, 0};
  caption.text = "$0";
  // Later items lie on top, so this order decides who takes a press in the overlap. Tests also
  // reach "buy" as index 1 and "close" as index 2.
  return {caption, buy, close};
}

PointerEvent At(PointerPhase phase, float x, float y, std::int64_t pointer) { return {pointer, phase, {x, y}}; }
constexpr std::int64_t kMouse = kMousePointer;
PointerEvent Down(float x, float y, std::int64_t pointer = kMouse) { return At(PointerPhase::Down, x, y, pointer); }
PointerEvent Move(float x, float y, std::int64_t pointer = kMouse) { return At(PointerPhase::Move, x, y, pointer); }
PointerEvent Up(float x, float y, std::int64_t pointer = kMouse) { return At(PointerPhase::Up, x, y, pointer); }

struct ClickCase {
  const char* name;
  std::vector<PointerEvent> events;
  std::vector<int> clicked;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ButtonTrackerClicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ButtonTrackerClicks, ReportsTheButtonsClicked) {
  ButtonTracker tracker;
  // Comparing whole vectors checks the order of the clicks as well as the ids.
  EXPECT_EQ(tracker.Update(GetParam().events, Buttons()), GetParam().clicked);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonTrackerClicks,
    ::testing::Values(
        ClickCase{"PressAndReleaseInside", {Down(150, 120), Up(160, 130)}, {kBuy}},
        ClickCase{"ReleaseOutsideCancels", {Down(150, 120), Up(50, 50)}, {}},
        ClickCase{"PressOutsideThenSlideInClicksNothing", {Down(50, 50), Move(150, 120), Up(150, 120)}, {}},
        ClickCase{"LeavingAndComingBackStillClicks", {Down(150, 120), Move(50, 50), Move(150, 130), Up(150, 130)},
                  {kBuy}},
        ClickCase{"ReleaseOnAnotherButtonClicksNeither", {Down(150, 120), Up(290, 120)}, {}},
        ClickCase{"TopmostButtonTakesThePress", {Down(280, 120), Up(280, 120)}, {kClose}},
        ClickCase{"TwoFingersClickTwoButtons",
                  {Down(150, 120, 1), Down(300, 140, 2), Up(300, 140, 2), Up(150, 120, 1)},
                  {kClose, kBuy}},
        ClickCase{"ReleaseOfAnotherPointerDoesNotClick", {Down(150, 120, 1), Up(150, 120, 2)}, {}},
        ClickCase{"TheFarEdgeIsOutside", {Down(299.5f, 179.5f), Up(100, 180)}, {}},
        ClickCase{"ACancelledPressClicksNothing", {Down(150, 120), At(PointerPhase::Cancel, 0, 0, kMouse), Up(150, 120)},
                  {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ButtonTracker, PressAndReleaseInDifferentFramesClicksOnTheReleaseFrame) {
  ButtonTracker tracker;
  EXPECT_TRUE(tracker.Update({Down(150, 120)}, Buttons()).empty());
  // A frame without events must not end the hold.
  EXPECT_TRUE(tracker.Update({}, Buttons()).empty());
  EXPECT_EQ(tracker.Update({Up(150, 120)}, Buttons()), std::vector<int>{kBuy});
  EXPECT_TRUE(tracker.Update({Down(10, 10), Up(10, 10)}, Buttons()).empty()) << "the hold is over";
}

TEST(ButtonTracker, ButtonGoneBeforeTheReleaseClicksNothing) {
  ButtonTracker tracker;
  tracker.Update({Down(150, 120)}, Buttons());
  std::vector<OverlayItem> withoutBuy = Buttons();
  // Removes "buy", so the release at the same point no longer finds the pressed button.
  withoutBuy.erase(withoutBuy.begin() + 1);
  EXPECT_TRUE(tracker.Update({Up(150, 120)}, withoutBuy).empty());
}

TEST(ButtonTracker, AButtonThatIsNotInteractableLetsThePressThroughToTheOneBelow) {
  std::vector<OverlayItem> buttons = Buttons();
  std::get<OverlayButton>(buttons[2]).interactable = false;  // "close", on top of the end of "buy"
  ButtonTracker tracker;
  EXPECT_EQ(tracker.Update({Down(280, 120), Up(280, 120)}, buttons), std::vector<int>{kBuy});
  // x = 300 is the excluded right edge of "buy" (100 + 200), so only the disabled "close" lies
  // here and nothing takes the press.
  EXPECT_TRUE(tracker.Update({Down(300, 140), Up(300, 140)}, buttons).empty());
}

TEST(ButtonTracker, PressedButtonFollowsThePointerInAndOut) {
  ButtonTracker tracker;
  EXPECT_EQ(tracker.PressedButton(), std::nullopt);
  tracker.Update({Down(150, 120)}, Buttons());
  EXPECT_EQ(tracker.PressedButton(), kBuy);
  tracker.Update({Move(50, 50)}, Buttons());
  EXPECT_EQ(tracker.PressedButton(), std::nullopt);
  // No new Down is sent: the press was still held while the pointer was away, so returning is
  // enough to show the button as pressed again.
  tracker.Update({Move(120, 110)}, Buttons());
  EXPECT_EQ(tracker.PressedButton(), kBuy);
  tracker.Update({Up(120, 110)}, Buttons());
  EXPECT_EQ(tracker.PressedButton(), std::nullopt);
}

}  // namespace
}  // namespace app
