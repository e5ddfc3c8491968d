/*
 * Checks the two components that apply upgrade levels to production: one sets a pile's period and
 * size, the other a product machine's time multiplier. Both read their level when they start and
 * again at each write of their setting, printing an info line when they apply it. A setting
 * written before the first step is therefore what a hook starts from, while later writes act at
 * once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/production/ProductionFixture.h"
#include "game/zones/BlankBookMachine.h"
#include "game/zones/BookPrinter.h"
#include "game/zones/ProductMachine.h"
#include "game/zones/UpgradeTuning.h"
#include "utility/core/ScriptedRandom.h"

using namespace engine;

namespace {

class LevelHooksTest : public ProductionTest {
 protected:
  ProductZone* pile = nullptr;
  BlankBookMachine* blankHook = nullptr;
  ProductMachine* printer = nullptr;
  BookPrinter* printerHook = nullptr;

  void SetUp() override {
    ProductionTest::SetUp();
    pile = &Pile({0, 0, 0}, 20, true, 5.0f);
    blankHook = &scene.CreateObject("blank-book machine").AddComponent<BlankBookMachine>();
    SetRef(*blankHook, "machine", *pile);
    // Switched off: only its times matter here, not its cycle (which would need its zones).
    SceneObject& printerObject = scene.CreateObject("printer");
    printerObject.SetActive(false);
    printer = &printerObject.AddComponent<ProductMachine>();
    printer->createTime = 1.5f;
    SetField(*printer, "seekTimes", std::vector<float>{0.35f});
    printerHook = &scene.CreateObject("printer hook").AddComponent<BookPrinter>();
    SetRef(*printerHook, "machine", *printer);
  }
  // Counts whole lines equal to `text`, so a line that merely contains it is left out.
  int InfoLines(const std::string& text) const {
    const auto lines = log.Texts(LogLevel::Info);
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
  }
};

}  // namespace

TEST_F(LevelHooksTest, TheBlankBookHookSetsPeriodAndPileSizeAtStartAndAtEveryLevelWrite) {
  ScriptedRandom turns;  // every slot turn drawn is 7.5 degrees
  for (int i = 0; i < 40; ++i) turns.QueueFloat(7.5f);
  SetField(pile->bag.Get(), "randomizeY", true);
  Steps(1);
  EXPECT_FLOAT_EQ(pile->productionSec, 1.25f);
  EXPECT_EQ(pile->bag->maxCount, 6);
  EXPECT_EQ(InfoLines("1.25 6"), 1);

  hub->SetSetting(UpgradeTuning::CreateSpeedKey, 1);
  // These figures fit 1.25 s less 0.05 s a level, which also gives the 0.25 s used for level 20
  // below.
  EXPECT_FLOAT_EQ(pile->productionSec, 1.2f);
  EXPECT_EQ(pile->bag->maxCount, 11);
  EXPECT_EQ(InfoLines("1.2 11"), 1);
  hub->SetSetting(UpgradeTuning::CreateSpeedKey, 1);
  EXPECT_EQ(InfoLines("1.2 11"), 2) << "an unchanged write applies again";

  // Every slot of the bigger pile has a turn drawn for it, the new ones too.
  Stock(pile->bag.Get(), ItemType::BlankBook, 11);
  Steps(10);
  const std::vector<BlankBook*> books = scene.FindAll<BlankBook>();
  ASSERT_EQ(books.size(), 11u);
  // An undrawn slot would lie at 0 degrees, so the non-zero 7.5 tells drawn slots from missed
  // ones.
  for (const BlankBook* book : books) EXPECT_EQ(book->GetTransform().LocalRotation(), Quaternion::Euler(0, 7.5f, 0));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(LevelHooksTest, TheBlankBookHookLeavesTheRunningCountdownAlone) {
  Steps(25);  // the first item; the next countdown runs on the level-0 period, 1.25 s
  ASSERT_EQ(pile->bag->Count(), 1);
  hub->SetSetting(UpgradeTuning::CreateSpeedKey, 20);  // 0.25 s
  // A 0.25 s period runs out within 13 steps, so 62 steps without an item show that the countdown
  // started at level 0 goes on.
  Steps(62);
  EXPECT_EQ(pile->bag->Count(), 1);
  Steps(1);
  EXPECT_EQ(pile->bag->Count(), 2);
  Steps(13);  // 0.25 s of float steps
  EXPECT_EQ(pile->bag->Count(), 3);
}

TEST_F(LevelHooksTest, ThePrinterHookSetsTheMultiplierAtStartAndAtEveryLevelWrite) {
  Steps(1);
  EXPECT_FLOAT_EQ(printer->TimeMultiply(), 1.75f);
  EXPECT_FLOAT_EQ(printer->createTime, 1.5f / 1.75f);
  EXPECT_EQ(InfoLines("PrintSpeed"), 1);

  hub->SetSetting(UpgradeTuning::PrinterSpeedKey, 1);
  EXPECT_FLOAT_EQ(printer->TimeMultiply(), 2.65f);
  // The new multiplier replaces the old one: 1.5 / 2.65, not 1.5 / 1.75 / 2.65.
  EXPECT_FLOAT_EQ(printer->createTime, 1.5f / 2.65f);
  EXPECT_FLOAT_EQ(ReadFloats(*printer, "seekTimes").at(0), 0.35f / 2.65f);
  EXPECT_EQ(InfoLines("PrintSpeed"), 2);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(LevelHooksTest, ALevelThePrinterRefusesAtStartStillLeavesTheHookFollowingUpgrades) {
  // Level 0 gives 1.75 and level 1 gives 2.65, so at 0.9 a level, -2 comes to -0.05.
  hub->SetSetting(UpgradeTuning::PrinterSpeedKey, -2);  // a multiplier below 0, refused
  Steps(1);
  EXPECT_EQ(Errors(), 1);
  EXPECT_FLOAT_EQ(printer->TimeMultiply(), 1.0f);
  hub->SetSetting(UpgradeTuning::PrinterSpeedKey, 1);
  EXPECT_FLOAT_EQ(printer->TimeMultiply(), 2.65f);
}

TEST_F(LevelHooksTest, ADestroyedHookNoLongerFollowsTheLevel) {
  Steps(1);
  scene.Destroy(blankHook->Object());
  scene.Destroy(printerHook->Object());
  Steps(1);
  // Drops the lines printed at start, so any line left at the end comes from the writes below.
  log.Clear();
  hub->SetSetting(UpgradeTuning::CreateSpeedKey, 1);
  hub->SetSetting(UpgradeTuning::PrinterSpeedKey, 1);
  EXPECT_FLOAT_EQ(pile->productionSec, 1.25f);
  EXPECT_FLOAT_EQ(printer->TimeMultiply(), 1.75f);
  EXPECT_TRUE(log.Lines().empty());
}
