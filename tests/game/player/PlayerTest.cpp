/*
 * Plays a character through simulated mouse input and checks its walking, its animation and the
 * size of the stack it carries. SetUp builds a HUD stick and a character and links the components
 * by hand; Drag and Release then feed input snapshots and advance the scene. Capacity is tested
 * separately, through settings written to the hub.
 */
#include <gtest/gtest.h>

#include "engine/input/Host.h"
#include "engine/input/Input.h"
#include "game/GameFixture.h"
#include "game/player/Player.h"
#include "game/zones/UpgradeTuning.h"

using namespace engine;

namespace {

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
    // The editor flag is set by a static call and not on this test's scene, so it is cleared here
    // to keep it from reaching later tests.
    Host::SetEditor(false);
    GameTest::TearDown();
  }
  // Holds the mouse down and drags the stick by `offset` pixels (y down on screen).
  void Drag(Vector2 offset, int frames) {
    // The press gets a step of its own before the offset applies, so a call runs frames + 1 steps
    // of 16,667 µs, with the button held in each of them.
    InputSnapshot down;
    down.mouseButtonDown = true;
    down.mousePosition = {400, 400};
    scene.System<Input>().Feed(down);
    scene.Step(16667);
    down.mousePosition = {400 + offset.x, 400 + offset.y};
    for (int i = 0; i < frames; ++i) {
      scene.System<Input>().Feed(down);
      scene.Step(16667);
    }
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

TEST_F(PlayerTest, TheStackFollowsTheCapacityLevelAndTheAnimatorShowsTheCount) {
  // Written before the first frame, so this level is picked up at start. The later write to level
  // 4 is checked without another frame, so it must take effect within the call: five more places
  // and a second stack.
  hub->SetSetting(UpgradeTuning::YourCapacityKey, 3);
  Frames(1);
  EXPECT_EQ(bag->maxCount, 21);
  EXPECT_EQ(bag->maxZStack, 1);
  hub->SetSetting(UpgradeTuning::YourCapacityKey, 4);
  EXPECT_EQ(bag->maxCount, 26);
  EXPECT_EQ(bag->maxZStack, 2);
  EXPECT_EQ(animator->GetInteger("ChipCount"), 0);
}
