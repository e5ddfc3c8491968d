/*
 * Checks a component that polls touch or mouse input each frame and turns it into start, update
 * and stop callbacks. The fixture's listeners record the handler's state at the moment of each
 * call, so the expected strings fix both the order of the callbacks and the order in which the
 * state changes. ScriptedInput queues one input frame per step, and ExpectFrames steps through
 * them, comparing frame by frame. Polling begins with a Subscribe call, and the editor flag
 * decides where the pointer position and the release come from.
 */
#include "utility/TouchHandler.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Host.h"
#include "engine/input/ScriptedInput.h"
#include "support/SceneFixture.h"

using engine::InputSnapshot;
using engine::ScriptedInput;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using Vellicor::TouchHandler;

namespace {

// Default stream formatting drops trailing zeros, so 100.0f prints as 100 and the expected strings
// stay short.
std::string Show(Vector2 v) {
  std::ostringstream text;
  text << '(' << v.x << ',' << v.y << ')';
  return text.str();
}

using FrameLog = std::vector<std::vector<std::string>>;

class TouchHandlerTest : public SceneTest {
 protected:
  // The flag is static, shared beyond this fixture, so each test starts as a device and the
  // destructor puts the old value back.
  TouchHandlerTest() { engine::Host::SetEditor(false); }
  ~TouchHandlerTest() override { engine::Host::SetEditor(wasEditor_); }

  /// Subscribes all three callbacks; each writes what it saw of the handler at that moment.
  void Listen() {
    // Reads the flag inside the callback: start runs while inTouch is still false, but with
    // lastPos already at the press.
    handler.Subscribe([this] { heard.push_back("start in=" + Flag() + " last=" + Show(handler.lastPos)); },
                      [this](bool pressed) {
                        heard.push_back("update " + std::string(pressed ? "1" : "0") + " diff=" + Show(handler.diff));
                      },
                      [this] { heard.push_back("stop in=" + Flag() + " pos=" + Show(handler.touchPos)); });
  }

  /// Steps one frame per entry and compares what the callbacks heard in it.
  void ExpectFrames(const FrameLog& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
      // Cleared for each frame, so a callback that comes a frame early or late fails in the frame
      // where it happened.
      heard.clear();
      Frames(1);
      EXPECT_EQ(heard, frames[i]) << "frame " << i + 1;
    }
  }

  std::string Flag() const { return handler.inTouch ? "1" : "0"; }

  // Initialised before the constructor body runs, so it holds the value from before the fixture
  // changes it.
  const bool wasEditor_ = engine::Host::IsEditor();
  TouchHandler& handler = scene.CreateObject("Character").AddComponent<TouchHandler>();
  std::vector<std::string> heard;
};

TEST_F(TouchHandlerTest, DeviceReportsAPressFrameByFrameAndNothingInTheLiftFrame) {
  ScriptedInput finger(scene);
  finger.Press({100, 200}).Move({110, 205}).Move({130, 190}).Release();
  Listen();
  // diff is measured from the press, not from the previous frame: (130,190) - (100,200) =
  // (30,-10). At stop the flag is still set, and the later updates keep the last diff.
  ExpectFrames({
      {"start in=0 last=(100,200)", "update 1 diff=(0,0)"},
      {"update 1 diff=(10,5)"},
      {"update 1 diff=(30,-10)"},
      {},  // the finger lifts: this frame reports nothing
      {"stop in=1 pos=(130,190)", "update 0 diff=(30,-10)"},
      {"update 0 diff=(30,-10)"},
  });
  EXPECT_FALSE(handler.inTouch);
  EXPECT_EQ(handler.lastPos, Vector2(100, 200));
  EXPECT_EQ(handler.touchPos, Vector2(130, 190));
}

TEST_F(TouchHandlerTest, TouchCancelledBySystemStillCountsAsPressed) {
  ScriptedInput finger(scene);
  finger.Press({10, 10}).Cancel();
  Listen();
  // The cancelled frame still counts as a press, and stop follows one frame later. A lifted
  // finger, by contrast, leaves its frame empty.
  ExpectFrames({
      {"start in=0 last=(10,10)", "update 1 diff=(0,0)"},
      {"update 1 diff=(0,0)"},
      {"stop in=1 pos=(10,10)", "update 0 diff=(0,0)"},
  });
}

TEST_F(TouchHandlerTest, EditorFollowsTheMouseAndReportsTheReleaseAtOnce) {
  engine::Host::SetEditor(true);
  ScriptedInput mouse(scene, ScriptedInput::Pointer::Mouse);
  mouse.Press({50, 60}).Move({70, 60}).Release();
  Listen();
  // Stop arrives in the release frame itself, with no empty frame between as there is for a finger
  // on a device.
  ExpectFrames({
      {"start in=0 last=(50,60)", "update 1 diff=(0,0)"},
      {"update 1 diff=(20,0)"},
      {"stop in=1 pos=(70,60)", "update 0 diff=(20,0)"},
  });
}

TEST_F(TouchHandlerTest, EditorTakesTheMousePositionEvenWhenATouchIsReported) {
  engine::Host::SetEditor(true);
  ScriptedInput input(scene);
  // The touch's own phase plays no part in the editor, an ending one included.
  input.Frame(InputSnapshot{{Touch{0, {1, 1}, TouchPhase::Began}}, {300, 400}, false})
      .Frame(InputSnapshot{{Touch{0, {2, 2}, TouchPhase::Ended}}, {310, 400}, false});
  Listen();
  // The mouse button is up in both frames, so the press comes from the touch being present, while
  // the position comes from the mouse: 310 - 300 = 10.
  ExpectFrames({
      {"start in=0 last=(300,400)", "update 1 diff=(0,0)"},
      {"update 1 diff=(10,0)"},
  });
}

TEST_F(TouchHandlerTest, DeviceMouseWithoutTouchStandsInForTheFirstTouch) {
  ScriptedInput mouse(scene, ScriptedInput::Pointer::Mouse);
  mouse.Press({5, 6}).Move({8, 6}).Release();
  Listen();
  // Even on a device, a mouse release is reported at once; the empty frame belongs to real touches
  // only.
  ExpectFrames({
      {"start in=0 last=(5,6)", "update 1 diff=(0,0)"},
      {"update 1 diff=(3,0)"},
      {"stop in=1 pos=(8,6)", "update 0 diff=(3,0)"},
  });
}

TEST_F(TouchHandlerTest, NeverSubscribedChangesNothingAndAbsentCallbacksStillTrackThePress) {
  ScriptedInput finger(scene);
  finger.Press({40, 40}).Move({45, 40}).Hold(1);
  // These frames use up the press and the move while nobody has subscribed, so the handler's state
  // must stay at its defaults.
  Frames(2);
  EXPECT_FALSE(handler.inTouch);
  EXPECT_EQ(handler.touchPos, Vector2(0, 0));

  // Subscribing turns polling on even when all callbacks are null. The handler itself is returned
  // so that calls can be chained.
  EXPECT_EQ(&handler.Subscribe(nullptr, nullptr, nullptr), &handler);
  Frames(1);
  EXPECT_TRUE(handler.inTouch);
  EXPECT_EQ(handler.lastPos, Vector2(45, 40));  // the press is new to the handler now
  EXPECT_EQ(handler.diff, Vector2(0, 0));
}

TEST_F(TouchHandlerTest, SameCallbackRunsOncePerSubscriptionAndUnsubscribeMutesThemAll) {
  int calls = 0;
  const TouchHandler::UpdateCallback count = [&](bool) { ++calls; };
  handler.Subscribe(nullptr, count, nullptr).Subscribe(nullptr, count, nullptr);
  // No input is scripted: update runs in every polled frame, pressed or not.
  Frames(1);
  EXPECT_EQ(calls, 2);

  calls = 0;
  handler.Unscbscribe();
  Frames(3);
  EXPECT_EQ(calls, 0);

  handler.Subscribe(nullptr, count, nullptr);
  Frames(1);
  // Unsubscribing only muted the first two subscriptions. The new one wakes them up, so 2 + 1 = 3
  // calls in one frame.
  EXPECT_EQ(calls, 3);
}

TEST_F(TouchHandlerTest, PressThatEndsWhileMutedIsReportedAsEndedAtTheNextPoll) {
  ScriptedInput finger(scene);
  finger.Press({20, 30}).Move({25, 30}).Release();
  Listen();
  Frames(1);
  handler.Unscbscribe();
  heard.clear();
  // The move, the lift and one idle frame all pass unseen, so the handler still believes that the
  // press goes on.
  Frames(3);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(handler.inTouch) << "the state freezes while muted";
  EXPECT_EQ(handler.touchPos, Vector2(20, 30));

  handler.Subscribe(nullptr, nullptr, nullptr);
  // The callbacks from Listen are heard again. The position is the last one polled, (20,30),
  // because the move to (25,30) was missed; diff is therefore zero.
  ExpectFrames({{"stop in=1 pos=(20,30)", "update 0 diff=(0,0)"}});
}

TEST_F(TouchHandlerTest, PollsEveryFrameWhileTheGameIsPaused) {
  // At scale 0 game time stands still, but the input must still be read once per frame.
  scene.GetClock().SetTimeScale(0);
  ScriptedInput finger(scene);
  finger.Press({1, 2}).Hold(2);
  Listen();
  ExpectFrames({
      {"start in=0 last=(1,2)", "update 1 diff=(0,0)"},
      {"update 1 diff=(0,0)"},
      {"update 1 diff=(0,0)"},
  });
}

TEST_F(TouchHandlerTest, FailingStartCallbackEndsThePollSoTheNextFrameStartsThePressAgain) {
  engine::LogCapture log;
  int starts = 0;
  int updates = 0;
  handler.Subscribe(
      [&] {
        // Only the first call throws. This happens before inTouch is set, so the next poll sees
        // the held finger as a new press.
        if (++starts == 1) throw std::runtime_error("boom");
      },
      [&](bool) { ++updates; }, nullptr);
  ScriptedInput finger(scene);
  finger.Press({7, 7}).Hold(1);
  Frames(1);
  EXPECT_EQ(starts, 1);
  // The exception cuts the poll short before the update callback. It is logged and does not leave
  // the frame step, so the test can carry on.
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(handler.inTouch);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "boom"), 1);
  Frames(1);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(handler.inTouch);
}

}  // namespace
