/*
 * Checks how a collect zone moves items from the character's stack into its tray: which item goes
 * first, how often one is taken, and what happens when the character leaves or the tray cannot
 * take the item. The tests stock `carried`, build a tray, stand the character on it and step the
 * scene until the counts change. An item in transfer has left the character's stack but is not yet
 * counted in the tray, so the two counts can briefly add up to less than at the start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/production/ProductionFixture.h"

using namespace engine;

namespace {

class CollectZoneTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    Steps(1);  // the character sizes its stack: 6 places
  }
};

}  // namespace

TEST_F(CollectZoneTest, TheTopmostItemOfItsKindIsTakenFromUnderOtherKindsWhichCloseTheGap) {
  // From the bottom the stack is printed, printed, blank, blank, so both printed books must come
  // out from under the blank ones.
  GrabbableItem& lowerPrinted = Stock(*carried, ItemType::PrintedBook);
  GrabbableItem& upperPrinted = Stock(*carried, ItemType::PrintedBook);
  GrabbableItem& lowerBlank = Stock(*carried, ItemType::BlankBook);
  Stock(*carried, ItemType::BlankBook);
  CollectZone& tray = Tray({0, 0, 0}, 10, ItemType::PrintedBook, {ItemType::PrintedBook});
  StandOn(tray);
  int guard = 0;
  while (tray.bag->Count() == 0 && ++guard < 50) Steps(1);
  // The guard reaches 50 only if the tray stayed empty for the whole wait, so a stuck transfer
  // fails here instead of looping forever.
  ASSERT_LT(guard, 50);
  EXPECT_TRUE(HeldBy(upperPrinted, tray.bag.Get())) << "the topmost printed book goes first";
  EXPECT_FALSE(HeldBy(lowerPrinted, tray.bag.Get()));

  Steps(50);
  EXPECT_EQ(tray.bag->Count(), 2);
  EXPECT_EQ(carried->Count(), 2);
  EXPECT_EQ(carried->GetCount<BlankBook>(), 2) << "the blank books above stay";
  EXPECT_EQ(lowerBlank.GetTransform().LocalPosition(), Vector3(0, 0, 0)) << "and move down into slot 0";
  EXPECT_EQ(Errors(), 0);
}

TEST_F(CollectZoneTest, TransfersUnderWayFinishAfterTheCharacterLeavesAndNoNewOneStarts) {
  Stock(*carried, ItemType::PrintedBook, 5);
  CollectZone& tray = Tray({0, 0, 0}, 10, ItemType::PrintedBook, {ItemType::PrintedBook});
  StandOn(tray);
  int guard = 0;
  while (carried->Count() == 5 && ++guard < 50) Steps(1);
  ASSERT_LT(guard, 50);
  StepAway();
  Steps(1);  // the exit is noticed in this step's physics
  const int leftWithCharacter = carried->Count();
  // With nothing left on the character, the later check that no new transfer starts would prove
  // nothing.
  ASSERT_GT(leftWithCharacter, 0);
  ASSERT_EQ(tray.bag->Count(), 0) << "the first item is still on its way";
  Steps(50);
  EXPECT_EQ(tray.bag->Count(), 5 - leftWithCharacter) << "the items taken before leaving still arrive";
  EXPECT_EQ(carried->Count(), leftWithCharacter) << "no transfer after leaving";
  EXPECT_EQ(Errors(), 0);
}

TEST_F(CollectZoneTest, WhileTheCharacterStandsThereTheCollectTimerTakesOneItemEvery50Ms) {
  constexpr Micros Frame = 10000;
  Stock(*carried, ItemType::BlankBook, 5);
  CollectZone& tray = Tray({0, 0, 0}, 10, ItemType::BlankBook, {ItemType::BlankBook});
  StandOn(tray);
  const std::vector<int> takes = FramesWhereItLosesAnItem(*carried, 60, Frame);
  ASSERT_EQ(takes.size(), 5u);
  EXPECT_LE(takes[0], 5 + 2) << "within one period of the step that notices the character";
  // At 10 ms a frame the 50 ms period is 5 frames, and five takes leave four gaps.
  EXPECT_EQ(Gaps(takes), (std::vector<int>{5, 5, 5, 5}));
  Frames(20, Frame);
  EXPECT_EQ(tray.bag->Count(), 5);
}

namespace {

struct RefusingTrayCase {
  const char* name;
  bool trayFull;
  bool trayAcceptsKind;
  bool itemsLeaveMeanwhile;
};

class CollectZoneRefusalTest : public CollectZoneTest, public ::testing::WithParamInterface<RefusingTrayCase> {};

}  // namespace

TEST_P(CollectZoneRefusalTest, TheCharacterKeepsItsItemsWhenTheTrayCannotTakeThem) {
  const RefusingTrayCase& c = GetParam();
  Stock(*carried, ItemType::PrintedBook, 2);
  CollectZone& tray = Tray({0, 0, 0}, 1, ItemType::PrintedBook,
                           {c.trayAcceptsKind ? ItemType::PrintedBook : ItemType::BlankBook});
  if (c.trayFull) Stock(tray.bag.Get(), ItemType::PrintedBook);
  StandOn(tray);
  // The lowest count seen is kept because a refused item returns to the character, so the final
  // count alone cannot show that it ever left.
  int lowest = carried->Count();
  for (int n = 0; n < 50; ++n) {
    Steps(1);
    lowest = std::min(lowest, carried->Count());
  }
  EXPECT_EQ(lowest < 2, c.itemsLeaveMeanwhile) << "a full tray ends each tick before taking anything";
  StepAway();
  Steps(20);  // the transfers under way end
  EXPECT_EQ(carried->Count(), 2);
  EXPECT_EQ(tray.bag->Count(), c.trayFull ? 1 : 0);
  // The two carried books, plus the one that fills the tray in the full case, must all still
  // exist.
  EXPECT_EQ(Live<PrintedBook>(), c.trayFull ? 3 : 2);
  EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CollectZoneRefusalTest,
                         ::testing::Values(RefusingTrayCase{"fullTray", true, true, false},
                                           RefusingTrayCase{"trayRefusesTheKind", false, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });
