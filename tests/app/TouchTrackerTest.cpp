/*
 * Drives TouchTracker frame by frame and checks the touches a game would see from mouse and finger
 * events. A test describes a frame to Next, which packs the steps and the held state into an
 * InputFrame and returns the tracker's snapshot; Phases reduces that to a list to compare. The
 * tracker remembers presses between calls, so the order of the Next calls matters. A press ends
 * through a release, a cancel or a held state that no longer includes it.
 */
#include "app/input/TouchTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace app {
namespace {

using engine::TouchPhase;

// The finger ids are far from 0 and 1, so a pointer id passed through unchanged could not be taken
// for a touch's fingerId.
constexpr std::int64_t kMouse = kMousePointer, kFinger = 7001, kOtherFinger = 7002;

struct Step {
  PointerPhase phase;
  std::int64_t pointer;
  float x, y;
};

class TouchTrackerTest : public ::testing::Test {
 protected:
  // Feeds one frame; `mouseDown` and `fingers` are what the window holds after it.
  engine::InputSnapshot Next(const std::vector<Step>& steps, bool mouseDown, std::vector<std::int64_t> fingers = {}) {
    InputFrame frame;
    for (const Step& s : steps) frame.pointerEvents.push_back({s.pointer, s.phase, {s.x, s.y}});
    frame.mouseLeftDown = mouseDown;
    // The last mouse step of the frame gives the position; without one it keeps the InputFrame
    // default.
    for (const Step& s : steps) {
      if (s.pointer == kMouse) frame.mousePosition = {s.x, s.y};
    }
    // Held fingers carry their id and a default position; the steps carry the coordinates.
    for (std::int64_t f : fingers) frame.touchesDown.push_back({f, {}});
    return tracker.Update(frame);
  }
  static std::vector<TouchPhase> Phases(const engine::InputSnapshot& s) {
    std::vector<TouchPhase> phases;
    for (const engine::Touch& t : s.touches) phases.push_back(t.phase);
    return phases;
  }
  TouchTracker tracker;
};

TEST_F(TouchTrackerTest, MousePressIsOneTouchThroughItsPhases) {
  engine::InputSnapshot s = Next({{PointerPhase::Down, kMouse, 10, 20}}, true);
  ASSERT_EQ(Phases(s), std::vector<TouchPhase>{TouchPhase::Began});
  EXPECT_EQ(s.touches[0].position, (engine::Vector2{10, 20}));
  EXPECT_FALSE(s.mouseButtonDown) << "the game sees the mouse as a finger only";
  EXPECT_EQ(s.mousePosition, (engine::Vector2{10, 20}));

  // The button must be reported as held although nothing happened, since a frame that says it is
  // up ends the press.
  EXPECT_EQ(Phases(Next({}, true)), std::vector<TouchPhase>{TouchPhase::Stationary});
  // Two moves in one frame become one Moved at the last place, (40, 30).
  s = Next({{PointerPhase::Move, kMouse, 30, 25}, {PointerPhase::Move, kMouse, 40, 30}}, true);
  ASSERT_EQ(Phases(s), std::vector<TouchPhase>{TouchPhase::Moved});
  EXPECT_EQ(s.touches[0].position, (engine::Vector2{40, 30}));
  // The release has its own position, so Ended reports (42, 31) and not the last move.
  s = Next({{PointerPhase::Up, kMouse, 42, 31}}, false);
  ASSERT_EQ(Phases(s), std::vector<TouchPhase>{TouchPhase::Ended});
  EXPECT_EQ(s.touches[0].position, (engine::Vector2{42, 31}));
  EXPECT_FALSE(s.mouseButtonDown);
  EXPECT_TRUE(Next({}, false).touches.empty());
}

TEST_F(TouchTrackerTest, MouseMovingWithNoButtonIsNoTouch) {
  const engine::InputSnapshot s = Next({{PointerPhase::Move, kMouse, 5, 5}}, false);
  EXPECT_TRUE(s.touches.empty());
  EXPECT_FALSE(s.mouseButtonDown);
  EXPECT_EQ(s.mousePosition, (engine::Vector2{5, 5}));
}

TEST_F(TouchTrackerTest, AClickWithinOneFrameBeginsNowAndEndsInTheNext) {
  // The held state already says the button is up, yet the press must not vanish: its end is kept
  // back for the following empty frame.
  const engine::InputSnapshot first = Next({{PointerPhase::Down, kMouse, 1, 1}, {PointerPhase::Up, kMouse, 2, 2}}, false);
  EXPECT_EQ(Phases(first), std::vector<TouchPhase>{TouchPhase::Began}) << "the press shows for the frame it happened in";
  EXPECT_EQ(Phases(Next({}, false)), std::vector<TouchPhase>{TouchPhase::Ended});
  EXPECT_TRUE(Next({}, false).touches.empty());
}

TEST_F(TouchTrackerTest, FingersKeepThePressOrderAndTakeTheSmallestFreeId) {
  engine::InputSnapshot s = Next({{PointerPhase::Down, kFinger, 1, 1}}, false, {kFinger});
  s = Next({{PointerPhase::Down, kOtherFinger, 2, 2}}, false, {kFinger, kOtherFinger});
  ASSERT_EQ(s.touches.size(), 2u);
  EXPECT_EQ(s.touches[0].fingerId, 0);
  EXPECT_EQ(s.touches[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(s.touches[1].fingerId, 1);
  EXPECT_EQ(s.touches[1].phase, TouchPhase::Began);

  // The lifted finger keeps its slot and its id during the Ended frame, so id 0 can be given out
  // again from the next frame on.
  s = Next({{PointerPhase::Up, kFinger, 1, 1}}, false, {kOtherFinger});
  EXPECT_EQ(Phases(s), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Stationary}));
  // List order and id are separate: the mouse gets the free id 0 but comes after the older finger
  // with id 1.
  s = Next({{PointerPhase::Down, kMouse, 3, 3}}, true, {kOtherFinger});
  ASSERT_EQ(s.touches.size(), 2u);
  EXPECT_EQ(s.touches[0].fingerId, 1) << "the other finger is now the first touch";
  EXPECT_EQ(s.touches[1].fingerId, 0) << "id 0 is free again once its Ended frame is over";
}

TEST_F(TouchTrackerTest, CancelEndsEveryPressForOneFrameAndLaterStepsOfThemAreIgnored) {
  Next({{PointerPhase::Down, kMouse, 1, 1}, {PointerPhase::Down, kFinger, 2, 2}}, true, {kFinger});
  // The window lost the focus: the button and the finger are no longer held as far as it knows.
  engine::InputSnapshot s = Next({{PointerPhase::Cancel, kMouse, 1, 1}}, false);
  // One Cancel on the mouse pointer ends the finger's touch as well.
  EXPECT_EQ(Phases(s), (std::vector<TouchPhase>{TouchPhase::Cancelled, TouchPhase::Cancelled}));
  // The focus is back with the button still down, and it moves and lifts: that press is over.
  EXPECT_TRUE(Next({{PointerPhase::Move, kMouse, 9, 9}}, true).touches.empty());
  EXPECT_TRUE(Next({{PointerPhase::Up, kMouse, 9, 9}}, false).touches.empty());
  EXPECT_EQ(Phases(Next({{PointerPhase::Down, kMouse, 3, 3}}, true)), std::vector<TouchPhase>{TouchPhase::Began});
}

TEST_F(TouchTrackerTest, APressBegunInTheFrameOfACancelStillShowsItsBegan) {
  const engine::InputSnapshot first =
      Next({{PointerPhase::Down, kMouse, 1, 1}, {PointerPhase::Cancel, kMouse, 1, 1}}, false);
  EXPECT_EQ(Phases(first), std::vector<TouchPhase>{TouchPhase::Began});
  // Cancelled waits a frame, as Ended does for a click within one frame, so the touch shows its
  // Began before it finishes.
  EXPECT_EQ(Phases(Next({}, false)), std::vector<TouchPhase>{TouchPhase::Cancelled});
  EXPECT_TRUE(Next({}, false).touches.empty());
}

TEST_F(TouchTrackerTest, APressTheWindowNoLongerHoldsEndsWithoutItsRelease) {
  Next({{PointerPhase::Down, kMouse, 1, 1}}, true);
  // A held frame without events keeps the press alive, so it is the changed held state in the next
  // frame that ends it.
  Next({}, true);
  // The button came up outside the window: no release arrived, but the button is up.
  EXPECT_EQ(Phases(Next({}, false)), std::vector<TouchPhase>{TouchPhase::Ended});
  EXPECT_TRUE(Next({}, false).touches.empty());
}

}  // namespace
}  // namespace app
