/*
 * Feeds scripted presses and moves to an on-screen joystick and reads its direction, base and knob
 * after the frames have run. Scripted steps are queued and played one per frame, so the number of
 * frames run after a script must cover its steps. Screen coordinates have y down while the stick's
 * direction has y up, so the sign of y flips between input and result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

constexpr float kTolerance = 1e-5f;

void ExpectNear(Vector2 actual, Vector2 expected, const std::string& where) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << where;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << where;
}


}  // namespace

class JoystickTest : public SceneTest {
 protected:
  // The numbers in the cases below rest on these defaults: a 50 px drag gives 0.5, and drags
  // shorter than 100 * 0.1 = 10 px give zero.
  Joystick& stick = scene.CreateObject("stick").AddComponent<Joystick>();  // radius 100, dead zone 0.1
  ScriptedInput finger{scene};
};

TEST_F(JoystickTest, DirectionIsTheDragOverTheRadiusWithYUpZeroInTheDeadZoneAndClampedBeyondTheRim) {
  const Vector2 base{500, 400};
  struct Case {
    Vector2 drag;       // screen pixels, y down
    Vector2 direction;  // stick space, y up
    Vector2 knobDrag;   // knob position relative to the base
  };
  const Case cases[] = {
      {{5, 0}, {0, 0}, {5, 0}},                 // inside the dead zone (10 px)
      {{-6, 7}, {0, 0}, {-6, 7}},               // inside, on a diagonal
      {{12, 0}, {0.12f, 0}, {12, 0}},           // just out: no rescaling of the dead zone
      {{0, -50}, {0, 0.5f}, {0, -50}},          // towards the top of the screen is +y
      {{50, 50}, {0.5f, -0.5f}, {50, 50}},
      {{-60, -80}, {-0.6f, 0.8f}, {-60, -80}},  // exactly on the rim
      {{300, 0}, {1, 0}, {100, 0}},             // beyond: length 1, knob on the rim
      {{300, -300}, {0.70710678f, 0.70710678f}, {70.710678f, -70.710678f}},
  };
  for (const Case& c : cases) {
    const std::string where = "drag " + std::to_string(c.drag.x) + ", " + std::to_string(c.drag.y);
    finger.Press(base).Move(base + c.drag);
    // One frame for the press and one for the move.
    Frames(2);
    EXPECT_TRUE(stick.IsPressed()) << where;
    ExpectNear(stick.Direction(), c.direction, where);
    ExpectNear(stick.KnobPosition(), base + c.knobDrag, where);
    EXPECT_LE(std::fabs(stick.Direction().x), 1.0f) << where;
    EXPECT_LE(std::fabs(stick.Direction().y), 1.0f) << where;
    // Lifting the finger ends the press, so the next case starts with a fresh base.
    finger.Release();
    Frames(1);
  }
}

TEST_F(JoystickTest, TheBaseIsWhereEachPressStartsAndReleaseReturnsToRest) {
  finger.Press({200, 300}).Move({200, 250});
  Frames(2);
  EXPECT_EQ(stick.BasePosition(), Vector2(200, 300));
  ExpectNear(stick.Direction(), {0, 0.5f}, "first press");

  finger.Release();
  Frames(1);
  EXPECT_FALSE(stick.IsPressed()) << "the frame the finger lifts already releases the stick";
  EXPECT_EQ(stick.Direction(), Vector2(0, 0));

  // The new press lands far from the first, so a base left over from it would give a wrong
  // direction: (960 - 900) / 100 = 0.6.
  finger.Press({900, 100}).Move({960, 100});
  Frames(2);
  EXPECT_EQ(stick.BasePosition(), Vector2(900, 100));
  ExpectNear(stick.Direction(), {0.6f, 0}, "second press");
}

TEST_F(JoystickTest, TheMouseSteersWhenNoFingerIsDownAndAPausedGameStillSteers) {
  ScriptedInput mouse(scene, ScriptedInput::Pointer::Mouse);
  // The stick must not depend on scaled time, or a paused game could not be steered.
  scene.GetClock().SetTimeScale(0);
  mouse.Press({100, 100}).Move({100, 180});
  Frames(2);
  // The pointer moved 80 px down the screen, which is negative y for the stick.
  ExpectNear(stick.Direction(), {0, -0.8f}, "mouse at time scale 0");
  mouse.Release();
  Frames(1);
  EXPECT_EQ(stick.Direction(), Vector2(0, 0));
}

TEST_F(JoystickTest, AReaderSeesThisFramesDirectionWhateverTheOrderOfFrameCallbacks) {
  // The reader is made after the stick but runs first: earlier execution order.
  struct EarlyReader final : public Component {
    Joystick* stick = nullptr;
    std::vector<Vector2> seen;
    // Runs this component ahead of those with a higher order, so it would see last frame's
    // direction if the stick only updated in its own frame callback.
    int ExecutionOrder() const override { return -100; }
    void OnFrame() override { seen.push_back(stick->Direction()); }
  };
  auto& reader = scene.CreateObject("player").AddComponent<EarlyReader>();
  // Must be set before the first frame, as OnFrame dereferences it.
  reader.stick = &stick;
  finger.Press({300, 300}).Move({340, 300}).Release();
  Frames(3);
  ASSERT_EQ(reader.seen.size(), 3u);
  EXPECT_EQ(reader.seen[0], Vector2(0, 0));
  // Press, move and release take one frame each, so the 40 px drag shows up in the second reading
  // only.
  ExpectNear(reader.seen[1], {0.4f, 0}, "the frame of the move");
  EXPECT_EQ(reader.seen[2], Vector2(0, 0));
}

TEST_F(JoystickTest, APressThatStartsOnAButtonLeavesTheStickAtRestUntilItLifts) {
  SceneObject& window = scene.CreateObject("window");
  window.AddComponent<Canvas>();
  Button& buy = scene.CreateObject("buy", &window.GetTransform()).AddComponent<Button>();
  buy.SetSize({200, 80});  // centred on a 1280 x 720 screen: x 540..740, y 320..400
  // The pointer ends at x = 800, outside the button. The stick stays at rest all the same, because
  // what counts is where the press began.
  finger.Press({640, 360}).Move({700, 360}).Move({800, 360});
  Frames(3);
  EXPECT_FALSE(stick.IsPressed());
  EXPECT_EQ(stick.Direction(), Vector2(0, 0));
  finger.Release().Press({100, 600}).Move({150, 600});
  // Release, press and move need one frame each.
  Frames(3);
  ExpectNear(stick.Direction(), {0.5f, 0}, "a press off the button steers");
}

TEST_F(JoystickTest, BadRadiusAndDeadZoneAreLoggedNamingTheFieldAndReplaced) {
  struct Case {
    float radius, deadZone;
    float saneRadius, saneDeadZone;
    const char* field;
  };
  // A radius that is not a positive number becomes 100. A finite dead zone is clamped to 0..1,
  // while NaN gives the default 0.1. The NaN case follows the one that leaves 0, which shows that
  // the default is used and not the previous value.
  const Case cases[] = {
      {-5, 0.1f, 100, 0.1f, "'radius'"},
      {0, 0.1f, 100, 0.1f, "'radius'"},
      {NAN, 0.1f, 100, 0.1f, "'radius'"},
      {80, 1.5f, 80, 1.0f, "'deadZone'"},
      {80, -0.2f, 80, 0.0f, "'deadZone'"},
      {80, NAN, 80, 0.1f, "'deadZone'"},
  };
  for (const Case& c : cases) {
    // A new capture per case keeps the count to that case's own lines. Only one of its two values
    // is bad, so exactly one line may name the object.
    LogCapture log;
    stick.SetRadius(c.radius);
    stick.SetDeadZone(c.deadZone);
    EXPECT_EQ(stick.Radius(), c.saneRadius) << c.field;
    EXPECT_EQ(stick.DeadZone(), c.saneDeadZone) << c.field;
    EXPECT_EQ(log.Count(LogLevel::Error, c.field), 1) << c.field;
    EXPECT_EQ(log.Count(LogLevel::Error, "'stick'"), 1) << "the line names the object";
  }
}
