/*
 * Follows input from its source to game code. A snapshot is handed over with Input::Feed or queued
 * through ScriptedInput, taken up at the next input step and read through Input's static
 * functions. InputRecorder does that reading in its frame callback, so the tests can compare what
 * a component saw frame by frame. When nothing new is fed, the last snapshot carries over with its
 * touch phases moved on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/input/Host.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// What game code sees through the static face in its frame callback, one entry per frame.
class InputRecorder final : public Component {
 public:
  // One entry per frame callback, so index 0 is the first frame stepped in the test.
  std::vector<InputSnapshot> frames;
  void OnFrame() override {
    InputSnapshot seen;
    for (int i = 0; i < Input::TouchCount(); ++i) seen.touches.push_back(Input::GetTouch(i));
    seen.mousePosition = Input::MousePosition();
    // Only the primary button is recorded.
    seen.mouseButtonDown = Input::GetMouseButton(0);
    frames.push_back(seen);
  }
  /// The first touch's phase in each frame, nullopt for a frame without a touch.
  std::vector<std::optional<TouchPhase>> Phases() const {
    std::vector<std::optional<TouchPhase>> out;
    for (const auto& f : frames) out.push_back(f.touches.empty() ? std::nullopt : std::optional(f.touches[0].phase));
    return out;
  }
};

// Leaves the mouse fields at their defaults; a test that needs the mouse fills them in afterwards.
InputSnapshot OneTouch(Vector2 at, TouchPhase phase, int finger = 0) {
  InputSnapshot s;
  s.touches.push_back({finger, at, phase});
  return s;
}

}  // namespace

class InputTest : public SceneTest {
 protected:
  // Initialised after the SceneTest base, whose scene must already exist; the component belongs to
  // that scene and the fixture only refers to it.
  InputRecorder& recorder = scene.CreateObject("recorder").AddComponent<InputRecorder>();
};

TEST_F(InputTest, ScriptedFingerGivesTheDevicePhasesOverPressHoldMoveAndRelease) {
  ScriptedInput finger(scene);
  // Each call queues one frame and Hold(2) two, six in all, so the last two of the eight frames
  // see no touch. The second Move goes to the same point and therefore reads as Stationary.
  finger.Press({100, 600}).Hold(2).Move({160, 580}).Move({160, 580}).Release();
  Frames(8);
  using P = TouchPhase;
  const std::vector<std::optional<TouchPhase>> expected{P::Began, P::Stationary, P::Stationary, P::Moved,
                                                        P::Stationary, P::Ended, std::nullopt, std::nullopt};
  EXPECT_EQ(recorder.Phases(), expected);
  EXPECT_EQ(recorder.frames[0].touches[0].position, Vector2(100, 600));
  EXPECT_EQ(recorder.frames[3].touches[0].position, Vector2(160, 580));
  EXPECT_EQ(recorder.frames[5].touches[0].position, Vector2(160, 580)) << "a finger lifts where it last was";
  EXPECT_FALSE(recorder.frames[0].mouseButtonDown) << "a scripted finger leaves the mouse alone";
}

TEST_F(InputTest, WithNothingNewFedAHeldFingerTurnsStationaryAndAnEndedOneIsGone) {
  Input& input = scene.System<Input>();
  InputSnapshot moved = OneTouch({10, 20}, TouchPhase::Moved);
  moved.mousePosition = {5, 6};
  moved.mouseButtonDown = true;
  input.Feed(moved);
  // The first frame shows the fed snapshot as it is; the second has no feed and turns Moved into
  // Stationary.
  Frames(2);
  input.Feed(OneTouch({10, 20}, TouchPhase::Cancelled));
  // A cancelled touch is seen for exactly one frame and is gone in the next.
  Frames(2);
  using P = TouchPhase;
  const std::vector<std::optional<TouchPhase>> expected{P::Moved, P::Stationary, P::Cancelled, std::nullopt};
  EXPECT_EQ(recorder.Phases(), expected);
  EXPECT_TRUE(recorder.frames[1].mouseButtonDown) << "the mouse carries over as it was";
  EXPECT_EQ(recorder.frames[1].mousePosition, Vector2(5, 6));
}

TEST_F(InputTest, TheStaticFaceReadsTheFramesSnapshotAndTheLatestFeedWins) {
  Input& input = scene.System<Input>();
  input.Feed(OneTouch({1, 1}, TouchPhase::Began));
  Frames(1);
  input.Feed(OneTouch({2, 2}, TouchPhase::Moved));
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1)) << "a feed waits for the next input step";
  input.Feed(OneTouch({3, 3}, TouchPhase::Moved));
  Frames(1);
  // The feed at (2, 2) was replaced before any input step took it up, so no frame ever sees it.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(3, 3));
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_THROW(Input::GetTouch(1), ArgumentError);
  EXPECT_THROW(Input::GetTouch(-1), ArgumentError);
  EXPECT_THROW(Input::GetMouseButton(-1), ArgumentError);
  // A button other than the primary one reads as not pressed, whereas a negative index is an
  // error.
  EXPECT_FALSE(Input::GetMouseButton(1)) << "only the primary button is tracked";
}

TEST_F(InputTest, ScriptedMousePressesThePrimaryButtonAndReportsNoTouch) {
  ScriptedInput mouse(scene, ScriptedInput::Pointer::Mouse);
  mouse.Press({40, 50}).Move({70, 50}).Release();
  // The script covers three frames; the fourth shows what remains after the release.
  Frames(4);
  ASSERT_EQ(recorder.frames.size(), 4u);
  EXPECT_TRUE(recorder.frames[0].mouseButtonDown);
  EXPECT_EQ(recorder.frames[1].mousePosition, Vector2(70, 50));
  EXPECT_FALSE(recorder.frames[2].mouseButtonDown);
  EXPECT_EQ(recorder.frames[3].mousePosition, Vector2(70, 50)) << "the mouse stays where it was released";
  for (const auto& f : recorder.frames) EXPECT_TRUE(f.touches.empty());
}

TEST_F(InputTest, AFeedWithANonFinitePositionIsRefusedAndKeepsNothing) {
  Input& input = scene.System<Input>();
  input.Feed(OneTouch({7, 8}, TouchPhase::Began));
  Frames(1);
  EXPECT_THROW(input.Feed(OneTouch({NAN, 8}, TouchPhase::Moved)), ArgumentError);
  InputSnapshot badMouse;
  badMouse.mousePosition = {INFINITY, 0};
  EXPECT_THROW(input.Feed(badMouse), ArgumentError);
  // Had a refused feed left anything pending, this frame would pick it up; instead the touch at
  // (7, 8) carries over.
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(7, 8));
}

TEST_F(InputTest, ScriptedInputRefusesMovesWithoutAPressAndStopsFeedingOnceGone) {
  {
    ScriptedInput finger(scene);
    // Move and Release need a finger that is down, and Press needs one that is up.
    EXPECT_THROW(finger.Move({1, 1}), ArgumentError);
    EXPECT_THROW(finger.Release(), ArgumentError);
    finger.Press({1, 1});
    EXPECT_THROW(finger.Press({2, 2}), ArgumentError);
    finger.Hold(5);
    Frames(1);
    // Press and Hold(5) queue six frames and one has been played, which leaves five.
    EXPECT_EQ(finger.Pending(), 5u);
  }
  // The finger went out of scope with five frames still queued; these three frames must run
  // without it.
  Frames(3);
  ASSERT_EQ(recorder.frames.size(), 4u);
  EXPECT_EQ(recorder.frames[3].touches.at(0).phase, TouchPhase::Stationary)
      << "without its source the last snapshot carries over";
}

// Uses plain TEST instead of the scene fixture, so the static functions have no scene's input to
// read from.
TEST(InputWithoutScene, TheStaticFaceReportsNoInput) {
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_THROW(Input::GetTouch(0), ArgumentError);
}

TEST(Host, ThisDesktopBuildReportsLinuxAndIsNotTheEditorUntilTheFrontEndSaysSo) {
  // The expected value is fixed, which ties this test to a Linux build.
  EXPECT_EQ(Host::OperatingSystem(), OperatingSystemKind::Linux);
  EXPECT_FALSE(Host::IsEditor());
}
