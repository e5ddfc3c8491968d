/*
 * Checks the preset that moves a starting game well ahead: money, upgrade levels, tutorial and
 * pick time. Start opens the store, starts the hub and then adds the optional machine and the
 * preset, whose work builds on the values the hub has loaded.
 */
#include <gtest/gtest.h>

#include "game/GameFixture.h"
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
    // The preset's pick time lands in a static of Player, which outlives the scene and would reach
    // later tests.
    Player::PickTimeSec = 0.05f;
    Player::TimeToCarry = 0.1f;
  }
  void Start(const char* settings, bool withMachine, float pick = 0.05f) {
    OpenStore(settings);
    StartHub([&](GameSystem&) {
      if (withMachine) scene.CreateObject("printer").AddComponent<ProductMachine>();
      SetField(scene.CreateObject("preset").AddComponent<AdSetting>(), "pick", pick);
    });
  }
};

}  // namespace

TEST_F(AdSettingTest, AStoredGameStartsAdvancedWithTheTutorialDone) {
  Start("{\"Money\":500,\"CreateSpeedLevel\":12,\"PrinterSpeedLevel\":3,\"YourCapacityLevel\":25,\"Tutorial\":2}",
        /*withMachine=*/true, /*pick=*/0.08f);
  // Money grows by 1000 (500 to 1500), while levels are set outright: 3 rises to 10, but 12 also
  // falls to 10 and 25 to 20.
  EXPECT_EQ(hub->GetMoney(), 1500);
  EXPECT_EQ(hub->GetSetting(UpgradeTuning::CreateSpeedKey, 0), 10);
  EXPECT_EQ(hub->GetSetting(UpgradeTuning::PrinterSpeedKey, 0), 10);
  EXPECT_EQ(hub->GetSetting(UpgradeTuning::YourCapacityKey, 0), 20);
  EXPECT_EQ(hub->GetSetting("Tutorial", -1), 6);
  EXPECT_FLOAT_EQ(Player::PickTimeSec, 0.08f);
  EXPECT_FLOAT_EQ(scene.FindFirst<ProductMachine>()->TimeMultiply(), 10.0f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  Seconds(2.1);
  EXPECT_EQ(log.Count(LogLevel::Info, "Tutorial : 6"), 1);
}

TEST_F(AdSettingTest, WithoutAProductionMachineTheRestStaysDone) {
  Start(nullptr, /*withMachine=*/false);
  EXPECT_EQ(log.Count(LogLevel::Error, "production machine"), 1);
  EXPECT_EQ(hub->GetMoney(), 1000);
  EXPECT_EQ(hub->GetSetting("Tutorial", -1), 6);
}
