#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/MoneyIcons.h"
#include "game/customers/ShopFixture.h"
#include "game/player/PlayerTiming.h"

using namespace engine;
using game_testing::MoneyIcons;

namespace {

class CheckoutTest : public ShopTest {
 protected:
  struct Paid {
    std::string who;
    double at;
    int queued;  // the queue count while it is released
  };
  std::vector<Paid> paid;

  /// Queues a stand-in customer standing at `at` that records when it is released.
  void Queue(const std::string& who, int books, Vector3 at = {3, 0, 3}) {
    SceneObject& body = scene.CreateObject(who);
    body.GetTransform().SetPosition(at);
    cashier->RegisterCustomer(books, body.GetTransform(), [this, who] { paid.push_back({who, Now(), cashier->GetQueueCount()}); });
  }
  std::vector<std::string> PaidNames() const {
    std::vector<std::string> names;
    for (const auto& p : paid) names.push_back(p.who);
    return names;
  }
};

}  // namespace

TEST_F(CheckoutTest, QueuedCustomersArePaidInArrivalOrderOnePerServingTick) {
  BuildCounter();
  MoveCharacter(CounterSpot);
  Queue("first", 1);
  Queue("second", 2);
  Queue("third", 3);
  RunUntil(5.0);
  ASSERT_EQ(PaidNames(), (std::vector<std::string>{"first", "second", "third"}));
  // The ticks come at 1.2 s, 2.4 s and 3.6 s; each serve ends before the next tick.
  // A customer is released once its last note is stacked (0.1 s each), and leaves the queue
  // only after that.
  for (std::size_t i = 0; i < paid.size(); ++i) {
    EXPECT_GE(paid[i].at, 1.2 * static_cast<double>(i + 1)) << paid[i].who;
    EXPECT_LT(paid[i].at, 1.2 * static_cast<double>(i + 2)) << paid[i].who;
    EXPECT_EQ(paid[i].queued, static_cast<int>(3 - i)) << paid[i].who;
  }
  EXPECT_EQ(pile->moneyBag->Count(), 6);
  EXPECT_EQ(cashier->GetQueueCount(), 0);
}

TEST_F(CheckoutTest, TheCounterCameraRisesWhileTheCharacterStandsThere) {
  BuildCounter();
  MoveCharacter(CounterSpot);
  EXPECT_EQ(counterCamera->Priority(), 15);
  MoveCharacter(Away);
  EXPECT_EQ(counterCamera->Priority(), 5);
}

struct Resume {
  const char* name;
  bool buyClerk;  // else the character returns to the counter
};

// Inherits the counter helpers and runs the same interruption with both ways of resuming.
class CheckoutResumeTest : public CheckoutTest, public ::testing::WithParamInterface<Resume> {};

TEST_P(CheckoutResumeTest, LeavingMidServeFinishesThatServeAndPausesTheNextUntilResumed) {
  BuildCounter({.clerkPrice = 1});
  // Covers the clerk's price of 1, which one of the two variants pays.
  hub->SetSetting("Money", 10);
  MoveCharacter(CounterSpot);
  Queue("first", 5);
  Queue("second", 1);
  RunUntil(1.3);  // the first serve began at 1.2 s and is laying its notes
  // Proves that the serve is still under way; otherwise leaving now would not test an
  // interruption.
  ASSERT_TRUE(paid.empty());
  MoveCharacter(Away);
  // Several ticks pass with nobody at the counter. The running serve completes all its 5 notes,
  // but the second customer stays queued.
  RunUntil(6.0);
  EXPECT_EQ(PaidNames(), (std::vector<std::string>{"first"}));
  EXPECT_EQ(pile->moneyBag->Count(), 5);
  EXPECT_EQ(cashier->GetQueueCount(), 1);

  if (GetParam().buyClerk) {
    MoveCharacter(ClerkSpot);
    RunUntil(7.0);  // armed after 0.5 s, then the one unit is paid
    ASSERT_TRUE(clerk->IsUpgraded());
    MoveCharacter(Away);
  } else {
    MoveCharacter(CounterSpot);
  }
  const double resumed = Now();
  // Long enough for one full 1.2 s period and a serve of a single note.
  RunUntil(resumed + 1.5);
  EXPECT_EQ(PaidNames(), (std::vector<std::string>{"first", "second"}));
}

INSTANTIATE_TEST_SUITE_P(Resume, CheckoutResumeTest,
                         ::testing::Values(Resume{"CharacterReturns", false}, Resume{"ClerkBought", true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CheckoutTest, NotesStartAboveTheCustomerAndTheOnesAFullPileRefusesAreDestroyed) {
  // With a price of 0 the clerk is there from the start, so serving needs no character.
  BuildCounter({.pileCapacity = 2, .clerkPrice = 0});  // the clerk serves; the character is away
  Queue("shopper", 4, {3, 0, 4});
  while (Notes() == 0 && Now() < 2.0) Frames(1);
  // Exactly one note must exist, which makes the front() below the note just created.
  ASSERT_EQ(Notes(), 1);
  // One unit above the customer, who stands at (3, 0, 4).
  EXPECT_EQ(scene.FindAll<Money>().front()->GetTransform().Position(), Vector3(3, 1, 4));
  RunUntil(3.0);
  // A full pile does not hold the customer back: all 4 notes are dealt with, 2 are kept, and the
  // customer is released.
  EXPECT_EQ(PaidNames(), (std::vector<std::string>{"shopper"}));
  EXPECT_EQ(pile->moneyBag->Count(), 2);
  EXPECT_EQ(Notes(), 2) << "the two refused notes are destroyed";
  EXPECT_EQ(cashier->GetQueueCount(), 0);
}

TEST_F(CheckoutTest, TheCustomerBeingServedStillCountsAndKeepsTheMarkerShown) {
  BuildCounter({.clerkPrice = 0});
  Frames(1);
  EXPECT_FALSE(waitMarker->ActiveSelf());
  Queue("shopper", 5);
  Frames(1);
  EXPECT_TRUE(waitMarker->ActiveSelf());
  // The first tick at 1.2 s has begun the serve, and 5 notes take longer than 0.15 s to lay.
  RunUntil(1.35);  // mid-serve
  ASSERT_TRUE(paid.empty());
  // The customer leaves the queue when the serve ends, not when it begins.
  EXPECT_EQ(cashier->GetQueueCount(), 1);
  EXPECT_TRUE(waitMarker->ActiveSelf());
  RunUntil(2.3);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(cashier->GetQueueCount(), 0);
  EXPECT_FALSE(waitMarker->ActiveSelf());
}

TEST_F(CheckoutTest, ATickDuringARunningServeIsSkippedSoEachCustomerIsPaidOnce) {
  // A re-layout of 1 s per note makes a two-note serve outlast the 1.2 s period.
  struct CarryTime {
    float saved = PlayerTiming::TimeToCarry;
    CarryTime() { PlayerTiming::TimeToCarry = 1.0f; }
    ~CarryTime() { PlayerTiming::TimeToCarry = saved; }
  } slow;
  BuildCounter({.clerkPrice = 0});
  Queue("first", 2);
  Queue("second", 1);
  RunUntil(3.5);  // the first serve ran from 1.2 s to about 3.2 s; the 2.4 s tick found it running
  EXPECT_EQ(PaidNames(), (std::vector<std::string>{"first"}));
  EXPECT_EQ(cashier->GetQueueCount(), 1);
  // The next tick after the first serve comes at 3.6 s, and one note at 1 s ends at about 4.6 s.
  RunUntil(5.0);
  EXPECT_EQ(PaidNames(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(pile->moneyBag->Count(), 3);
}

TEST_F(CheckoutTest, AMissingMoneyTemplateKeepsTheCustomerAtTheHeadUnpaid) {
  BuildCounter({.clerkPrice = 0});
  // Removed after the counter is built, so the failure occurs when a serve tries to create a note.
  injector->ItemTemplates.erase(ItemType::Money);
  LogCapture log;
  Queue("shopper", 2);
  // Covers the ticks at 1.2 s, 2.4 s and 3.6 s. A failed serve must not stay marked as running, or
  // the later ticks would be skipped and log nothing.
  RunUntil(3.7);  // three passing ticks
  EXPECT_TRUE(paid.empty());
  EXPECT_EQ(cashier->GetQueueCount(), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Money"), 3) << "each passing tick fails the same way";
}

TEST_F(CheckoutTest, ThePileTurnsNotesIntoBalanceEvery100MsOnlyWhileTheCharacterStandsOnIt) {
  BuildCounter();
  MoneyIcons icons(scene, *hub);
  Bag& notes = pile->moneyBag.Get();
  const Vector3 origin{4, 0, 10};  // the icons fly from the stack's origin, not from the pile
  notes.initialTransform->SetPosition(origin);
  Stock(notes, 3, ItemType::Money);
  RunUntil(1.0);
  EXPECT_EQ(hub->GetMoney(), 0);
  EXPECT_EQ(notes.Count(), 3);

  MoveCharacter(PileSpot);
  const double joined = Now();
  while (hub->GetMoney() == 0 && Now() < joined + 0.2) Frames(1);
  EXPECT_EQ(hub->GetMoney(), 3);
  EXPECT_EQ(notes.Count(), 0);
  // Notes laid just after a tick wait for the next one, 100 ms later.
  Stock(notes, 2, ItemType::Money);
  Frames(5);
  EXPECT_EQ(notes.Count(), 2);
  Frames(1);
  EXPECT_EQ(hub->GetMoney(), 5);
  EXPECT_EQ(notes.Count(), 0);
  EXPECT_EQ(Notes(), 0) << "cashed notes are destroyed";
  // An empty pile credits nothing and flies no icon.
  for (int frame = 0; frame < 60; ++frame) {
    Frames(1);
    icons.Watch();
  }
  EXPECT_EQ(hub->GetMoney(), 5);
  ASSERT_EQ(icons.Shown(), 2) << "one icon for each cash-in";
  // Seen after their first frame of flight, about 12 px on their way.
  const Vector3 from = icons.ScreenPointOf(origin);
  for (const Vector3& start : icons.Starts())
    EXPECT_LT(std::hypot(start.x - from.x, start.y - from.y), 25.0f) << start.x << ", " << start.y;

  MoveCharacter(Away);
  Stock(notes, 2, ItemType::Money);
  RunUntil(Now() + 1.0);
  EXPECT_EQ(hub->GetMoney(), 5);
  EXPECT_EQ(notes.Count(), 2);
}
