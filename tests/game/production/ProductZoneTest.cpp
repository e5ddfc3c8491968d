/*
 * Drives a pile zone through exact 0.02 s fixed steps and checks when it makes items, where each
 * new or added item ends up, and how stocked items pass to the character standing on it. The tests
 * build a zone with Pile, fill stacks with Stock and move the character with StandOn or StepAway,
 * which the zone notices in a following step. Timing is asserted as whole step counts, so an extra
 * Steps call before a measurement shifts the expected numbers. The parameterised suite at the end
 * covers Add by itself, one row for each situation of character and pile.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/production/ProductionFixture.h"

using namespace engine;

namespace {

class ProductZoneTest : public ProductionTest {
 protected:
  // Runs one step at a time until the pile's count reaches `count`; steps taken, or -1.
  int StepsUntil(const Bag& pile, int count, int limit = 400) {
    // The count is read after each step, so the result is at least 1 even when the pile already
    // holds enough. Successive calls measure from where the previous one stopped.
    for (int n = 1; n <= limit; ++n) {
      Steps(1);
      if (pile.Count() >= count) return n;
    }
    return -1;
  }
};

}  // namespace

TEST_F(ProductZoneTest, TheFirstItemComesAfterHalfASecondThenOneEveryWholeStepsReachingThePeriod) {
  struct Case {
    std::optional<float> productionSec;  // none: left out of the scene data, 5 s
    int stepsBetween;
  };
  // 1.25 s of 0.02 s steps: 62.5, rounded up as the overshoot is dropped; 0.045 s: always 3 steps,
  // never 3 and 2 in turn; 250 float steps fall a hair short of 5 s. A period shorter than a step
  // gives one item per step.
  const std::vector<Case> cases{{1.25f, 63}, {0.5f, 25}, {0.045f, 3}, {0.01f, 1}, {std::nullopt, 251}};
  // The zones are 2 units wide and 10 apart, and the character is parked away from them, so
  // nothing leaves a pile. Three places are enough for the three items timed on each; the 0.01 s
  // pile is full two steps after its first item and then stays at 3.
  std::vector<ProductZone*> piles;
  for (std::size_t i = 0; i < cases.size(); ++i)
    piles.push_back(&Pile({10.0f * static_cast<float>(i), 0, 0}, 3, true, cases[i].productionSec));

  Steps(24);
  for (ProductZone* pile : piles) EXPECT_EQ(pile->bag->Count(), 0);
  Steps(1);
  for (ProductZone* pile : piles) EXPECT_EQ(pile->bag->Count(), 1) << "25 steps make 0.5 s";

  // Steps are counted from the first item, so the 1.25 s pile should give 63 and 126. The slowest
  // pile makes its third item at 2 * 251 = 502, which is why the loop runs to 510.
  std::vector<std::vector<int>> madeAt(cases.size());  // the second and third items
  for (int n = 1; n <= 510; ++n) {
    Steps(1);
    // With no entry yet a count of 2 is awaited, with one entry a count of 3. A pile gets at most
    // one entry per step.
    for (std::size_t i = 0; i < cases.size(); ++i)
      if (madeAt[i].size() < 2 && piles[i]->bag->Count() > 1 + static_cast<int>(madeAt[i].size()))
        madeAt[i].push_back(n);
  }
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(madeAt[i], (std::vector<int>{cases[i].stepsBetween, 2 * cases[i].stepsBetween}))
        << "productionSec " << cases[i].productionSec.value_or(-1.0f);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ProductZoneTest, ANewItemAppearsAtTheProductPointUnturned) {
  // This time is shared state; the fixture's SetUp puts it back to 0.1 s for the next test.
  PlayerTiming::TimeToCarry = 100.0f;  // the item has barely begun its way onto the pile
  ProductZone& pile = Pile({0, 0, 0}, 10, true, 5.0f);
  SceneObject& point = scene.CreateObject("turned product point");
  point.GetTransform().SetPosition({3, 1, -2});
  point.GetTransform().SetEulerAngles({0, 90, 0});
  // Replaces the upright point that Pile attached to the zone. An item that copied this point's
  // rotation would be 90 degrees off in the angle check below.
  SetRef(pile, "productPoint", point.GetTransform());
  Steps(25);
  const BlankBook* made = scene.FindFirst<BlankBook>();
  ASSERT_NE(made, nullptr);
  EXPECT_LT(Vector3::Distance(made->GetTransform().Position(), point.GetTransform().Position()), 0.01f);
  EXPECT_LT(Quaternion::Angle(made->GetTransform().Rotation(), Quaternion::Identity()), 0.1f);
}

TEST_F(ProductZoneTest, ANewProductionSecTakesEffectOnlyAtTheNextReset) {
  ProductZone& pile = Pile({0, 0, 0}, 100, true, 1.25f);
  Steps(25);
  ASSERT_EQ(pile.bag->Count(), 1);
  Steps(30);
  pile.productionSec = 1.2f;
  // The old period is 63 steps and 30 of them have passed, which leaves 33. The 1.2 s period first
  // counts from the item made here.
  EXPECT_EQ(StepsUntil(pile.bag.Get(), 2), 63 - 30) << "the running countdown keeps the old period";
  // Sixty float steps (0.0199999996 s each) fall a hair short of 1.2 s, so the 61st makes the item.
  EXPECT_EQ(StepsUntil(pile.bag.Get(), 3), 61);
}

TEST_F(ProductZoneTest, WithAutoCreateOffThePileNeverMakesItemsButReceivesAdd) {
  ProductZone& pile = Pile({0, 0, 0}, 10, false, 0.1f);
  // 300 steps are 6 s, sixty periods of this pile.
  Steps(300);
  EXPECT_EQ(pile.bag->Count(), 0);
  EXPECT_EQ(Live<BlankBook>(), 0);
  // The count is read with no step in between, so the item must be in the pile's bag when Add
  // returns.
  pile.Add(scene.Clone(*blankTemplate));
  EXPECT_EQ(pile.bag->Count(), 1);
}

TEST_F(ProductZoneTest, OnThePileNewItemsGoStraightToTheCharacterWhilePicksMoveThePile) {
  // The twelve stocked books and the new one make 13, more than the 6 places of level 0.
  hub->SetSetting("YourCapacityLevel", 2);  // 16 places
  ProductZone& pile = Pile({0, 0, 0}, 20, true, 10.0f);
  Stock(pile.bag.Get(), ItemType::BlankBook, 12);
  StandOn(pile);
  // This stops one step short of the first item at step 25. The 0.48 s hold fewer than ten whole
  // pick periods of 0.05 s, so the twelve books cannot all be gone.
  Steps(24);
  const int pileBefore = pile.bag->Count();
  EXPECT_LT(pileBefore, 12) << "the pick timer has been moving items";
  EXPECT_GT(pileBefore, 0) << "the test needs picks still under way when the item is made";
  // The new book is recognised as the one pointer missing from this list; its position would not
  // tell it from the books already on their way.
  std::vector<BlankBook*> before = scene.FindAll<BlankBook>(true);

  Steps(1);  // the countdown runs out
  BlankBook* made = nullptr;
  for (BlankBook* book : scene.FindAll<BlankBook>(true))
    if (std::find(before.begin(), before.end(), book) == before.end()) made = book;
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(HeldBy(*made, *carried)) << "straight into the character's stack, though the pile has room";

  // One more second lets the remaining picks finish. The next item is due only after 10 s, so the
  // total stays at 12 + 1 = 13.
  Steps(50);
  EXPECT_EQ(pile.bag->Count(), 0);
  EXPECT_EQ(carried->Count(), 13);
  EXPECT_EQ(Live<BlankBook>(), 13) << "nothing destroyed";
}

TEST_F(ProductZoneTest, AFullCharacterLeavesThePileAloneAndAFullPileDestroysEachNewItemInItsStep) {
  // Before this step the stack still has the 20 places it was built with, and six books would not
  // fill it.
  Steps(1);  // the character sizes its stack: 6 places
  Stock(*carried, ItemType::BlankBook, 6);
  ProductZone& pile = Pile({0, 0, 0}, 2, true, 0.1f);
  StandOn(pile);
  // The first item takes the fixed 25 steps, the second one period: 0.1 s / 0.02 s = 5 steps.
  EXPECT_EQ(StepsUntil(pile.bag.Get(), 1), 25) << "new items go onto the pile";
  EXPECT_EQ(StepsUntil(pile.bag.Get(), 2), 5);
  // Thirty steps bring six more items, each too many. The live count must stay at 6 carried + 2
  // piled = 8 after every step, so a destruction put off to a later step would show.
  for (int n = 0; n < 30; ++n) {
    Steps(1);
    ASSERT_EQ(pile.bag->Count(), 2) << "a pick never takes an item the character cannot carry (step " << n << ")";
    ASSERT_EQ(Live<BlankBook>(), 8) << "each surplus item is gone by the end of its step";
  }
  EXPECT_EQ(carried->Count(), 6);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ProductZoneTest, OnlyThePilesLastItemMovesWithoutWaitingForTheReLayout) {
  for (const int stocked : {1, 2}) {
    SCOPED_TRACE(stocked);
    ProductZone& pile = Pile({0, 0, 0}, 10, false, 1.0f);
    Stock(pile.bag.Get(), ItemType::BlankBook, stocked);
    // Empties the stack of what the previous round carried off, so that the counts below start
    // from zero.
    carried->Clear();
    StandOn(pile);
    // The loop stops at the step in which the first item leaves the pile, so the next check sees
    // the carried stack at that very moment. The guard ends it if no pick ever comes.
    int guard = 0;
    while (pile.bag->Count() == stocked && ++guard < 50) Steps(1);
    ASSERT_LT(guard, 50);
    EXPECT_EQ(carried->Count(), stocked == 1 ? 1 : 0) << "the first pick waits 0.1 s unless the pile is now empty";
    Steps(30);
    EXPECT_EQ(carried->Count(), stocked);
    // The next round builds its pile at the same place, so the character leaves first, two steps
    // let the zone notice, and then the old pile is removed.
    StepAway();
    Steps(2);
    scene.Destroy(pile.Object());
  }
}

TEST_F(ProductZoneTest, WhileTheCharacterStandsThereThePickTimerTakesOneItemEvery50Ms) {
  // Frames of 10 ms make a 50 ms pick period exactly five frames; with 20 ms frames the gaps could
  // not all be equal.
  constexpr Micros Frame = 10000;
  ProductZone& pile = Pile({0, 0, 0}, 10, false, 1.0f);
  Stock(pile.bag.Get(), ItemType::BlankBook, 5);
  Steps(1);
  StandOn(pile);
  const std::vector<int> picks = FramesWhereItLosesAnItem(pile.bag.Get(), 60, Frame);
  ASSERT_EQ(picks.size(), 5u);
  // Five frames for the pick period, plus two because a 20 ms fixed step runs in only every second
  // frame.
  EXPECT_LE(picks[0], 5 + 2) << "within one period of the step that notices the character";
  EXPECT_EQ(Gaps(picks), (std::vector<int>{5, 5, 5, 5}));
  Frames(20, Frame);
  EXPECT_EQ(carried->Count(), 5);
}

TEST_F(ProductZoneTest, APileOfAKindTheCharacterDoesNotTakeGetsEachPickedItemBackOnTop) {
  // The fixture's stack takes both kinds; this narrows it to blank books, so a printed one is
  // refused.
  SetField(*carried, "itemTypes", std::vector<ItemType>{ItemType::BlankBook});
  ProductZone& pile = Pile({0, 0, 0}, 10, false, 1.0f, ItemType::PrintedBook);
  Stock(pile.bag.Get(), ItemType::PrintedBook, 2);
  StandOn(pile);
  // The final count of 2 would also hold if nothing had ever moved. The lowest count shows that
  // items did leave the pile in between.
  int lowest = 2;
  for (int n = 0; n < 50; ++n) {
    Steps(1);
    lowest = std::min(lowest, pile.bag->Count());
  }
  EXPECT_LT(lowest, 2) << "every tick takes the top item";
  StepAway();
  Steps(20);  // the transfers under way end
  EXPECT_EQ(pile.bag->Count(), 2);
  EXPECT_EQ(Live<PrintedBook>(), 2);
  EXPECT_EQ(carried->Count(), 0);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ProductZoneTest, AMissingTemplateEndsEachMakingWithAnErrorAndTheCountdownGoesOn) {
  // The fixture registers templates for blank and printed books only, so Money has none. With 0.5
  // s as the period, makings fall due at steps 25 and 50.
  ProductZone& pile = Pile({0, 0, 0}, 10, true, 0.5f, ItemType::Money);
  Steps(25);
  EXPECT_EQ(log.Count(LogLevel::Error, "Money"), 1);
  Steps(25);
  EXPECT_EQ(log.Count(LogLevel::Error, "Money"), 2);
  EXPECT_EQ(pile.bag->Count(), 0);
}

namespace {

enum class Where { Character, Pile, Destroyed };

// One row of the Add table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct AddCase {
  const char* name;
  bool onPile;
  bool characterFull;
  bool pileFull;
  Where expected;
};

class ProductZoneAddTest : public ProductionTest, public ::testing::WithParamInterface<AddCase> {};

}  // namespace

TEST_P(ProductZoneAddTest, AnAddedItemGoesToTheCharacterElseThePileElseItIsDestroyed) {
  const AddCase& c = GetParam();
  // The character sizes its stack in this step; maxCount, used below to fill it, is right only
  // afterwards.
  Steps(1);
  ProductZone& pile = Pile({0, 0, 0}, 2, false, 1.0f);
  if (c.characterFull) Stock(*carried, ItemType::BlankBook, carried->maxCount);
  if (c.pileFull) Stock(pile.bag.Get(), ItemType::BlankBook, 2);
  if (c.onPile) StandOn(pile);
  // Lets the zone notice the character before Add has to choose. Where the character stands there
  // with room, the pile is empty, so no pick can interfere.
  Steps(1);

  GrabbableItem& item = scene.Clone(*blankTemplate);
  pile.Add(item);
  switch (c.expected) {
    case Where::Character: EXPECT_TRUE(HeldBy(item, *carried)); break;
    case Where::Pile: EXPECT_TRUE(HeldBy(item, pile.bag.Get())); break;
    // Destruction is only requested at this point and the object still exists, so the flag is
    // checked here and the live count after the steps below.
    case Where::Destroyed: EXPECT_TRUE(item.Object().IsDestroyRequested()); break;
  }
  StepAway();  // leaving afterwards changes nothing: the destination was settled at once
  Steps(10);
  if (c.expected == Where::Destroyed) {
    // Only the stocked books may remain: 6 + 2 when both are full, 0 + 2 when the character is
    // absent.
    EXPECT_EQ(Live<BlankBook>(), carried->Count() + pile.bag->Count());
  }
  EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProductZoneAddTest,
                         ::testing::Values(AddCase{"absent", false, false, false, Where::Pile},
                                           AddCase{"onPileWithRoom", true, false, false, Where::Character},
                                           AddCase{"characterFull", true, true, false, Where::Pile},
                                           AddCase{"characterAndPileFull", true, true, true, Where::Destroyed},
                                           AddCase{"absentPileFull", false, false, true, Where::Destroyed}),
                         [](const auto& param) { return std::string(param.param.name); });
