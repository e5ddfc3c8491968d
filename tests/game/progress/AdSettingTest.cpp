/*
 * Checks what the preset does to a game as it starts: it adds 1000 to the balance, overwrites the
 * three upgrade levels, moves the tutorial to 6, and hands its pick time, carry time and machine
 * speed to the player and the production machine. Start opens the store first and then has the
 * hub, the optional machine and the preset created in that order. The log capture is a fixture
 * member, so lines written during creation are counted too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/GameFixture.h"
#include "game/MoneyIcons.h"
#include "game/player/Player.h"
#include "game/progress/AdSetting.h"
#include "game/zones/ProductMachine.h"
#include "game/zones/UpgradeTuning.h"

using namespace engine;

namespace {

// Starts a game over `settings` with a preset whose creation follows the hub's, as at load.
class AdSettingTest : public StartedGameTest {
 protected:
  LogCapture log;

  void TearDown() override {
    StartedGameTest::TearDown();
    // These two times are static and outlive the scene, so a later test in the same run would
    // otherwise begin with this test's values.
    Player::PickTimeSec = 0.05f;
    Player::TimeToCarry = 0.1f;
  }
  /// `fields` sets the preset's scene data; without it the preset keeps its defaults.
  void Start(const char* settings, bool withMachine, const std::function<void(AdSetting&)>& fields = {}) {
    OpenStore(settings);
    StartHub([&](GameSystem&) {
      // Created ahead of the preset, so that the machine is there when the preset runs.
      if (withMachine) scene.CreateObject("machine").AddComponent<ProductMachine>();
      SceneObject& preset = scene.CreateObject("preset");
      preset.GetTransform().SetPosition(PresetAt);
      AdSetting& setting = preset.AddComponent<AdSetting>();
      if (fields) fields(setting);
    });
  }
  static constexpr Vector3 PresetAt{5, 0, 5};
};

}  // namespace

TEST_F(AdSettingTest, AStoredGameStartsAdvancedWithTheTutorialDone) {
  Start("{\"Money\":500,\"CreateSpeedLevel\":12,\"PrinterSpeedLevel\":3,\"YourCapacityLevel\":25,\"Tutorial\":2}",
        /*withMachine=*/true, [](AdSetting& preset) {
          SetField(preset, "pick", 0.08f);
          SetField(preset, "carry", 0.2f);
          SetField(preset, "timeMult", 4.0f);
        });
  EXPECT_EQ(hub->GetMoney(), 1500);
  // The levels are set, not merely raised: the stored 12 and 25 come down to 10 and 20, while 3
  // goes up to 10.
  EXPECT_EQ(hub->GetSetting(UpgradeTuning::CreateSpeedKey, 0), 10);
  EXPECT_EQ(hub->GetSetting(UpgradeTuning::PrinterSpeedKey, 0), 10);
  EXPECT_EQ(hub->GetSetting(UpgradeTuning::YourCapacityKey, 0), 20);
  EXPECT_EQ(hub->GetSetting("Tutorial", -1), 6);
  EXPECT_FLOAT_EQ(Player::PickTimeSec, 0.08f);
  EXPECT_FLOAT_EQ(Player::TimeToCarry, 0.2f);
  EXPECT_FLOAT_EQ(scene.FindFirst<ProductMachine>()->TimeMultiply(), 4.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Passes the hub's start-up of 2 s before looking for the tutorial's line.
  Seconds(2.1);
  EXPECT_EQ(log.Count(LogLevel::Info, "Tutorial : 6"), 1);
}

TEST_F(AdSettingTest, WithoutAProductionMachineTheRestStaysDone) {
  Start(nullptr, /*withMachine=*/false);
  EXPECT_EQ(log.Count(LogLevel::Error, "production machine"), 1);
  // A new game has no money, so the whole 1000 comes from the preset in spite of the error.
  EXPECT_EQ(hub->GetMoney(), 1000);
  EXPECT_EQ(hub->GetSetting("Tutorial", -1), 6);
}

TEST_F(AdSettingTest, DefaultFieldsKeepThePickAndCarryTimesAndSpeedTheMachineTenfold) {
  Player::PickTimeSec = 0.5f;  // so that the preset's own values show
  Player::TimeToCarry = 0.5f;
  Start(nullptr, /*withMachine=*/true);
  EXPECT_FLOAT_EQ(Player::PickTimeSec, 0.05f);
  EXPECT_FLOAT_EQ(Player::TimeToCarry, 0.1f);
  EXPECT_FLOAT_EQ(scene.FindFirst<ProductMachine>()->TimeMultiply(), 10.0f);
}

TEST_F(AdSettingTest, TheMoneyIconsFlyFromThePreset) {
  Start(nullptr, /*withMachine=*/true);
  // Keeps the hub well away from the preset, so that icons starting at the hub would fail the
  // distance check.
  hub->GetTransform().SetPosition({-5, 0, -5});
  game_testing::MoneyIcons icons(scene, *hub);
  // Nine frames end after the first icon and before the second, which follows 100 ms later.
  // Watching after every step catches the icon in its first frame.
  for (int frame = 0; frame < 9; ++frame) {
    scene.Step(Scene::kHeadlessFrameDelta);
    icons.Watch();
  }
  ASSERT_EQ(icons.Shown(), 1) << "the first of the train, 100 ms after the start";
  // Seen after its first frame of flight.
  const Vector3 from = icons.ScreenPointOf(PresetAt);
  // The icon has already flown for a frame when it is first seen, hence the margin of 25 screen
  // units.
  EXPECT_LT(std::hypot(icons.Starts()[0].x - from.x, icons.Starts()[0].y - from.y), 25.0f);
}
