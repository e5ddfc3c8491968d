/*
 * Pins the numbers derived from upgrade levels: prices, blank machine data, printer speed and
 * carrying capacity. The fixture installs a level source backed by a map and logs each key and
 * default it is asked for, so tests can check the reads as well as the results. That source is
 * static state shared by the whole program, so it is installed before and removed after every
 * test.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/zones/UpgradeTuning.h"

namespace {

// The progress store as the tuning sees it: a map read with the caller's default.
class UpgradeTuningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda captures this, so it must not outlive the fixture; TearDown replaces it with an
    // empty source.
    UpgradeTuning::SetLevelSource([this](const std::string& key, int defaultValue) {
      reads.push_back(key);
      defaults.push_back(defaultValue);
      auto it = store.find(key);
      // A key that was never stored yields the caller's own default, which is why the defaults are
      // recorded too.
      return it == store.end() ? defaultValue : it->second;
    });
  }
  void TearDown() override { UpgradeTuning::SetLevelSource({}); }

  void SetAll(int level) {
    store[UpgradeTuning::YourCapacityKey] = level;
    store[UpgradeTuning::CreateSpeedKey] = level;
    store[UpgradeTuning::PrinterSpeedKey] = level;
  }

  std::map<std::string, int> store;
  std::vector<std::string> reads;
  std::vector<int> defaults;
};

TEST_F(UpgradeTuningTest, TurnsLevelsIntoPricesMachineDataAndCapacity) {
  struct Row {
    int level;
    int capacityPrice, machinePrice;
    float period;
    int pile;
    float printer;
    int carried, stacks;
  };
  // The rows follow straight lines in the level L: capacity price 10 + 20L, machine price 10 +
  // 25L, period 1.25 - 0.05L, pile and carried 6 + 5L, printer 1.75 + 0.9L. Level 10 gives 210,
  // 260, 0.75, 56 and 10.75. Stacks instead move in steps and stop at 3.
  const Row rows[] = {
      {0, 10, 10, 1.25f, 6, 1.75f, 6, 1},
      {1, 30, 35, 1.2f, 11, 2.65f, 11, 1},
      {10, 210, 260, 0.75f, 56, 10.75f, 56, 3},
      {20, 410, 510, 0.25f, 106, 19.75f, 106, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    SetAll(r.level);
    EXPECT_EQ(UpgradeTuning::GetLevelUpPrice(UpgradeTuning::YourCapacityKey), r.capacityPrice);
    EXPECT_EQ(UpgradeTuning::GetLevelUpPrice(UpgradeTuning::CreateSpeedKey), r.machinePrice);
    EXPECT_EQ(UpgradeTuning::GetLevelUpPrice(UpgradeTuning::PrinterSpeedKey), r.machinePrice);
    const auto [period, pile] = UpgradeTuning::GetBlankMachineData();
    // Compared with a tolerance of a few float steps, since the decimal literals and the computed
    // values may round differently.
    EXPECT_FLOAT_EQ(period, r.period);
    EXPECT_EQ(pile, r.pile);
    EXPECT_FLOAT_EQ(UpgradeTuning::GetPrinterSpeed(), r.printer);
    EXPECT_EQ(UpgradeTuning::GetPlayerCapacity(), std::make_pair(r.carried, r.stacks));
  }
}

TEST_F(UpgradeTuningTest, AnEmptyStoreReadsLevelZeroThroughTheDefault) {
  EXPECT_EQ(UpgradeTuning::GetLevel(UpgradeTuning::YourCapacityKey), 0);
  EXPECT_EQ(UpgradeTuning::GetBlankMachineData(), std::make_pair(1.25f, 6));
  EXPECT_EQ(UpgradeTuning::GetPrinterSpeed(), 1.75f);
  EXPECT_EQ(UpgradeTuning::GetPlayerCapacity(), std::make_pair(6, 1));
  // Four calls make four reads: the machine data returns two values from a single read of its
  // level.
  EXPECT_EQ(reads, (std::vector<std::string>{"YourCapacityLevel", "CreateSpeedLevel", "PrinterSpeedLevel",
                                             "YourCapacityLevel"}));
  EXPECT_EQ(defaults, std::vector<int>(4, 0));
}

TEST_F(UpgradeTuningTest, EachFunctionReadsOnlyItsOwnLevel) {
  store[UpgradeTuning::PrinterSpeedKey] = 1;
  // Only the printer level is raised, so its speed moves by 0.9 and its price by 25 while the
  // other results stay at level zero.
  EXPECT_FLOAT_EQ(UpgradeTuning::GetPrinterSpeed(), 2.65f);
  EXPECT_EQ(UpgradeTuning::GetLevelUpPrice(UpgradeTuning::PrinterSpeedKey), 35);
  EXPECT_EQ(UpgradeTuning::GetBlankMachineData(), std::make_pair(1.25f, 6));
  EXPECT_EQ(UpgradeTuning::GetPlayerCapacity(), std::make_pair(6, 1));

  store[UpgradeTuning::CreateSpeedKey] = 1;
  EXPECT_EQ(UpgradeTuning::GetBlankMachineData(), std::make_pair(1.2f, 11));
  EXPECT_FLOAT_EQ(UpgradeTuning::GetPrinterSpeed(), 2.65f);
  EXPECT_EQ(UpgradeTuning::GetLevelUpPrice(UpgradeTuning::YourCapacityKey), 10);
}

TEST_F(UpgradeTuningTest, CapacityWidensToTwoStacksAtLevelFourAndThreeAtNineNeverMore) {
  struct Row {
    int level, carried, stacks;
  };
  // The rows sit on both sides of each step: 3 to 4 adds the second stack, 8 to 9 the third. Level
  // 1000 shows that stacks are capped while the carried amount keeps growing, 6 + 5 * 1000 = 5006.
  for (const Row r : {Row{3, 21, 1}, Row{4, 26, 2}, Row{8, 46, 2}, Row{9, 51, 3}, Row{1000, 5006, 3}}) {
    store[UpgradeTuning::YourCapacityKey] = r.level;
    EXPECT_EQ(UpgradeTuning::GetPlayerCapacity(), std::make_pair(r.carried, r.stacks)) << "level " << r.level;
  }
}

TEST_F(UpgradeTuningTest, TheBlankBookPeriodReachesItsFloorInSinglePrecisionArithmetic) {
  struct Row {
    int level;
    float period;  // exact single-precision results
    int pile;
  };
  // 22 * -0.05f rounds to -1.10000002f, 23 * -0.05f to -1.14999998f, 24 * -0.05f to -1.20000005f.
  // Level 23 lands three steps above the floor: 0x1.9999ap-4, which reads 0.10000002 to eight
  // digits (the literal 0.10000002f itself names the float one step below it).
  for (const Row r : {Row{22, 0.149999976f, 116}, Row{23, 0x1.9999ap-4f, 121}, Row{24, 0.1f, 126}, Row{100, 0.1f, 506}}) {
    store[UpgradeTuning::CreateSpeedKey] = r.level;
    const auto [period, pile] = UpgradeTuning::GetBlankMachineData();
    // Exact equality is needed here. EXPECT_FLOAT_EQ accepts values up to four steps apart, so it
    // could not tell level 23 from the floor three steps below it.
    EXPECT_EQ(period, r.period) << "level " << r.level;
    // The pile has no such limit: level 100 still gives 6 + 5 * 100 = 506 although the period
    // stopped falling at level 24.
    EXPECT_EQ(pile, r.pile) << "level " << r.level;
  }
  // Guards the expected constant itself: if it equalled the floor, the level 23 row would prove
  // nothing.
  EXPECT_GT(0x1.9999ap-4f, 0.1f);
}

TEST_F(UpgradeTuningTest, OnlyTheThreeExactLevelKeysAreImplemented) {
  // Wrong case and a trailing space are included to show that keys are matched exactly, without
  // trimming or folding.
  for (const std::string key : {"Money", "yourcapacitylevel", "PrinterSpeedLevel ", "", "Tutorial"}) {
    EXPECT_THROW(UpgradeTuning::GetLevel(key), engine::NotImplementedError) << "'" << key << "'";
    EXPECT_THROW(UpgradeTuning::GetLevelUpPrice(key), engine::NotImplementedError) << "'" << key << "'";
  }
  EXPECT_TRUE(reads.empty()) << "the store is not read for a key that is not a level";
}

TEST_F(UpgradeTuningTest, WithoutAProgressStoreTheLevelsFailNamingTheFix) {
  // Undoes what SetUp installed, leaving no source to ask.
  UpgradeTuning::SetLevelSource({});
  try {
    UpgradeTuning::GetPrinterSpeed();
    FAIL() << "expected MissingReferenceError";
  } catch (const engine::MissingReferenceError& e) {
    // The message has to name the function that supplies a source, so rewording the error can
    // break this test.
    EXPECT_NE(std::string(e.what()).find("SetLevelSource"), std::string::npos) << e.what();
  }
  EXPECT_THROW(UpgradeTuning::GetLevel("Money"), engine::NotImplementedError) << "the key is judged first";
}

}  // namespace
