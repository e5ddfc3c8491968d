#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Host.h"
#include "engine/input/Input.h"
#include "game/GameFixture.h"
#include "game/player/Player.h"
#include "game/items/BlankBook.h"
#include "game/zones/UpgradeTuning.h"
#include "utility/core/ScriptedRandom.h"

using namespace engine;

namespace {

// The class-wide times as the process starts, before any test or the advert preset writes them
// (tests that change them put 0.1 and 0.05 back, so only a read at start-up sees the initial ones).
const float kCarryTimeAtStart = Player::TimeToCarry;
const float kPickTimeAtStart = Player::PickTimeSec;

TEST(PlayerTimingTest, EveryStackCarriesInATenthOfASecondAndEveryZonePicksEveryTwentieth) {
  EXPECT_EQ(kCarryTimeAtStart, 0.1f);
  EXPECT_EQ(kPickTimeAtStart, 0.05f);
}

class PlayerTest : public GameTest {
 protected:
  Player* player = nullptr;
  PlayerMove* move = nullptr;
  Animator* animator = nullptr;
  Joystick* stick = nullptr;
  Bag* bag = nullptr;

  void SetUp() override {
    GameTest::SetUp();
    Host::SetEditor(true);  // the mouse stands in for the finger
    SceneObject& canvas = scene.CreateObject("hud");
    canvas.AddComponent<Canvas>();
    stick = &scene.CreateObject("stick", &canvas.GetTransform()).AddComponent<Joystick>();
    SceneObject& body = scene.CreateObject("character");
    body.SetTag("Player");
    animator = &body.AddComponent<Animator>();
    SceneObject& back = scene.CreateObject("back", &body.GetTransform());
    bag = &back.AddComponent<Bag>();
    SetRef(*bag, "initialTransform", back.GetTransform());
    move = &body.AddComponent<PlayerMove>();
    SetRef(*move, "joystick", *stick);
    SetRef(*move, "animator", *animator);
    player = &body.AddComponent<Player>();
    SetRef(*player, "bag", *bag);
    SetRef(*player, "playerMove", *move);
  }
  void TearDown() override {
    Host::SetEditor(false);
    GameTest::TearDown();
  }
  // Holds the mouse down and drags the stick by `offset` pixels (y down on screen; the stick's
  // radius is 100 pixels) for `frames` frames of `delta` microseconds, after one frame at the base.
  void Drag(Vector2 offset, int frames, Micros delta = 16667) {
    InputSnapshot down;
    down.mouseButtonDown = true;
    down.mousePosition = {400, 400};
    scene.System<Input>().Feed(down);
    scene.Step(delta);
    down.mousePosition = {400 + offset.x, 400 + offset.y};
    for (int i = 0; i < frames; ++i) {
      scene.System<Input>().Feed(down);
      scene.Step(delta);
    }
  }
  // Degrees from world +Z towards world +X of the character's facing.
  float Heading() const {
    const Vector3 f = player->GetTransform().Rotation() * Vector3::Forward();
    return std::atan2(f.x, f.z) * 57.2957795f;
  }
  void Release() {
    scene.System<Input>().Feed(InputSnapshot{});
    Frames(2);
  }
};

}  // namespace

TEST_F(PlayerTest, FullUpwardDeflectionWalksFourUnitsASecondAlongWorldZAndTurnsThere) {
  Frames(1);
  // Screen y grows downwards, so -200 pushes the stick up. Sixty steps last about one second,
  // which puts the character near z = 4; the tolerance of 0.15 is a little over two steps of 4 /
  // 60.
  Drag({0, -200}, 60);
  const Vector3 p = player->GetTransform().Position();
  EXPECT_NEAR(p.z, 4.0f, 0.15f);
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
  EXPECT_NEAR((player->GetTransform().Rotation() * Vector3::Forward()).z, 1.0f, 1e-3f);
  Release();
  EXPECT_FALSE(animator->GetBool("Run"));
  EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
}

TEST_F(PlayerTest, TheSticksXDrivesWorldXAtFiveAndItsYWorldZAtFourUnitsPerSecondOfGameTime) {
  struct Case {
    Vector2 drag;  // pixels
    Vector3 perSecond;
    float playback;
  };
  const Case cases[] = {
      {{200, 0}, {5, 0, 0}, 1},          // full deflection along x, clamped to length 1
      {{-100, 0}, {-5, 0, 0}, 1},
      {{60, -80}, {3, 0, 3.2f}, 1},      // d = (0.6, 0.8)
      {{30, 40}, {1.5f, 0, -1.6f}, 0.5f},  // d = (0.3, -0.4): playback never below 0.5
      {{20, 0}, {1, 0, 0}, 0.5f},
  };
  Frames(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
    player->GetTransform().SetPosition({0, 0, 0});
    Drag(c.drag, 30, 33333);  // one second in frames twice the usual length
    const Vector3 p = player->GetTransform().Position();
    EXPECT_NEAR(p.x, c.perSecond.x, 0.01f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_NEAR(p.z, c.perSecond.z, 0.01f);
    EXPECT_FLOAT_EQ(animator->Speed(), c.playback);
    Release();
  }
}

TEST_F(PlayerTest, EachMovingFrameTurnsAQuarterOfTheRemainingAngleAndStandingStillKeepsTheHeading) {
  Frames(1);
  EXPECT_NEAR(Heading(), 0.0f, 1e-3f);
  Drag({200, 0}, 1);  // towards world +X, 90 degrees away
  EXPECT_NEAR(Heading(), 22.5f, 0.05f);
  Drag({200, 0}, 1, 50000);  // the frame's length plays no part; the frame at the base turns nothing
  EXPECT_NEAR(Heading(), 22.5f + 67.5f / 4, 0.05f);
  const Vector3 p = player->GetTransform().Position();
  Drag({0, 0}, 5);
  EXPECT_NEAR(Heading(), 22.5f + 67.5f / 4, 0.05f);
  EXPECT_EQ(player->GetTransform().Position(), p);
}

TEST_F(PlayerTest, WithCanMoveOffAFingerDownRunsInPlaceAtFullPlaybackSpeed) {
  Frames(1);
  move->CanMove = false;
  Drag({200, 0}, 10);
  EXPECT_EQ(player->GetTransform().Position(), Vector3(0, 0, 0));
  EXPECT_NEAR(Heading(), 0.0f, 1e-3f);
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
}

TEST_F(PlayerTest, AFingerDownWithTheStickAtRestRunsInPlaceAtHalfSpeedAndTimeScaleZeroHoldsIt) {
  Frames(1);
  Drag({0, 0}, 5);
  EXPECT_TRUE(animator->GetBool("Run"));
  EXPECT_FLOAT_EQ(animator->Speed(), 0.5f);
  EXPECT_EQ(player->GetTransform().Position(), Vector3(0, 0, 0));
  scene.GetClock().SetTimeScale(0);
  // At normal time scale these 30 steps, half a second at four units a second, would carry the
  // character about 2 units sideways.
  Drag({200, 0}, 30);
  EXPECT_EQ(player->GetTransform().Position(), Vector3(0, 0, 0)) << "no movement at time scale 0";
  EXPECT_FLOAT_EQ(animator->Speed(), 1.0f) << "the stick still drives the playback speed";
}

TEST_F(PlayerTest, TheStackFollowsTheCapacityLevelAndRedrawsItsTurnsAtTheWrite) {
  hub->SetSetting(UpgradeTuning::YourCapacityKey, 3);
  Frames(1);
  EXPECT_EQ(bag->maxCount, 21);
  EXPECT_EQ(bag->maxZStack, 1);
  ScriptedRandom random;
  for (int slot = 0; slot < 26; ++slot) random.QueueFloat(0);
  hub->SetSetting(UpgradeTuning::YourCapacityKey, 4);
  EXPECT_EQ(bag->maxCount, 26);
  EXPECT_EQ(bag->maxZStack, 2);
  EXPECT_EQ(random.floatCalls.size(), 26u) << "one turn per slot of the new capacity";
  hub->SetSetting(UpgradeTuning::CreateSpeedKey, 7);
  EXPECT_EQ(bag->maxCount, 26) << "another level leaves the character alone";
}

TEST_F(PlayerTest, TheAnimatorShowsTheCarriedCountEveryFrameWhileTheStackAnimates) {
  SetField(*bag, "itemTypes", std::vector<ItemType>{ItemType::BlankBook});
  Frames(1);
  EXPECT_EQ(animator->GetInteger("ChipCount"), 0);
  for (int n = 1; n <= 3; ++n) {
    bag->TryAddItem(scene.CreateObject("book").AddComponent<BlankBook>()).Forget();
    Frames(1);  // well inside the 0.1 s re-layout
    EXPECT_EQ(animator->GetInteger("ChipCount"), n);
  }
  bag->TryPopItem().task.Forget();
  Frames(1);
  EXPECT_EQ(animator->GetInteger("ChipCount"), 2);
}
