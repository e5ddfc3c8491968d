/*
 * Follows a purchase area from creation to bought: where its price comes from, the 500 ms wait
 * before paying, the unit-by-unit payments, and what happens at zero. Build creates the area
 * inside a batch so that fields and callbacks are in place before its creation runs. The tests
 * then move the character in and out, let time pass, and compare the area's price with the label,
 * the stored key and the money. Those must agree after each payment, while the last one also
 * reveals waiting objects, hides the area and sends an event.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/zones/BuyUpgradeArea.h"
#include "game/purchase/PurchaseFixture.h"

using namespace engine;

namespace {

// Records, at its own creation (order 0), whether the area already counted as bought.
struct CreationProbe final : Component {
  BuyUpgradeArea* area = nullptr;
  // Stays empty if OnCreate never ran, which a plain bool could not tell from "not bought". `area`
  // must be set before the batch ends.
  std::optional<bool> sawUpgraded;
  void OnCreate() override { sawUpgraded = area->IsUpgraded(); }
};

class BuyUpgradeAreaTest : public PurchaseTest {
 protected:
  // Both follow the latest Build, but a Build without a label leaves `label` as it was.
  BuyUpgradeArea* area = nullptr;
  Text* label = nullptr;

  // An area at the origin; its creation runs at EndBatch, after `before` has had its chance to
  // add objects of its own to the same load. Without `defaultPrice` the scene data leaves it out.
  BuyUpgradeArea& Build(const std::string& key, std::optional<int> defaultPrice, bool withLabel = true,
                        const std::function<void(BuyUpgradeArea&)>& before = {}) {
    scene.BeginBatch();
    SceneObject& zone = ZoneObject("area " + key);
    area = &zone.AddComponent<BuyUpgradeArea>();
    SetField(*area, "saveKey", key);
    if (defaultPrice) SetField(*area, "defaultPrice", *defaultPrice);
    if (withLabel) {
      label = &scene.CreateObject("price", &zone.GetTransform()).AddComponent<Text>();
      SetRef(*area, "priceText", *label);
    }
    // Runs once the fields are set but before creation, the last chance to hook callbacks that
    // creation itself will call.
    if (before) before(*area);
    scene.EndBatch();
    return *area;
  }
  bool Hidden() const { return !area->Object().ActiveSelf(); }
};

}  // namespace

TEST_F(BuyUpgradeAreaTest, StartsAtTheStoredPriceOrItsStartPriceAndStoresItAtOnce) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    std::optional<int> startPrice;
    int expected;
  };
  const Case cases[] = {
      {"missing key", std::nullopt, 40, 40},
      {"missing key, no start price in the scene data", std::nullopt, std::nullopt, 100},
      {"stored below the start price", 7, 40, 7},
      {"stored above the start price", 250, 40, 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = std::string("shelf ") + c.name;
    if (c.stored) hub->SetSetting(key, *c.stored);
    Build(key, c.startPrice);
    EXPECT_EQ(area->PriceNow(), c.expected);
    // The fallback of -1 differs from every expected price, so a match proves that the key was
    // really written, also when it was missing before.
    EXPECT_EQ(hub->GetSetting(key, -1), c.expected);
    EXPECT_EQ(label->GetText(), std::to_string(c.expected));
    EXPECT_FALSE(area->IsUpgraded());
    EXPECT_FALSE(Hidden());
  }
}

TEST_F(BuyUpgradeAreaTest, AStoredZeroIsBoughtAndHiddenBeforeAnyOrdinaryObjectIsCreated) {
  hub->SetSetting("clerk", 0);
  std::vector<bool> statuses;
  CreationProbe* probe = nullptr;
  Build("clerk", 100, true, [&](BuyUpgradeArea& a) {
    // Set before the batch ends because the status is reported during creation; a callback added
    // after Build would miss it.
    a.OnStatusUpdated = [&](bool bought) { statuses.push_back(bought); };
    // Earlier in scene order than the area, yet created after it.
    probe = &scene.CreateObject("reader").AddComponent<CreationProbe>();
    probe->area = &a;
  });
  EXPECT_EQ(probe->sawUpgraded, std::optional<bool>(true));
  EXPECT_TRUE(area->IsUpgraded());
  EXPECT_TRUE(Hidden());
  EXPECT_EQ(statuses, std::vector<bool>{true});
  EXPECT_EQ(label->GetText(), "0");
  EXPECT_EQ(hub->GetSetting("clerk", -1), 0);
  Frames(5);
  // The design event belongs to paying: an area loaded as already bought sends none.
  EXPECT_TRUE(Events().empty());
}

TEST_F(BuyUpgradeAreaTest, NothingIsPaidUntilTheCharacterHasStoodThere500Ms) {
  SetMoney(100);
  Build("shelf1", 20);
  Enter();
  Seconds(0.3);
  Leave();
  Seconds(1.0);
  EXPECT_EQ(area->PriceNow(), 20);
  // Re-entering starts a wait of its own.
  Enter();
  Seconds(0.45);
  EXPECT_EQ(area->PriceNow(), 20);
  // 0.45 s falls short of the 500 ms wait and 0.6 s is past it, so the first payment lies between
  // the two checks.
  Seconds(0.15);
  EXPECT_LT(area->PriceNow(), 20);
  EXPECT_EQ(Money(), 100 - (20 - area->PriceNow()));
}

TEST_F(BuyUpgradeAreaTest, LeavingDisarmsAndVoidsAnArmingStillWaiting) {
  SetMoney(100);
  Build("shelf1", 20);
  Enter();
  Seconds(0.3);
  Leave();
  Enter();
  // 0.6 s after the first entry but 0.3 s after the second, so a wait that survived the leave
  // would have started paying here.
  Seconds(0.3);  // the first arming would have ended by now
  EXPECT_EQ(area->PriceNow(), 20);
  EXPECT_EQ(Money(), 100);
  Seconds(0.3);
  const int paying = area->PriceNow();
  EXPECT_LT(paying, 20);
  // Once paying, a leave disarms: the next visit waits its own 500 ms again.
  Leave();
  EXPECT_EQ(area->PriceNow(), paying);
  Enter();
  Seconds(0.45);
  EXPECT_EQ(area->PriceNow(), paying);
  Seconds(0.15);
  EXPECT_LT(area->PriceNow(), paying);
}

TEST_F(BuyUpgradeAreaTest, AnAreaWaitingForMoneyPaysAsSoonAsTheBalanceAllowsWithoutANewArming) {
  SetMoney(0);
  Build("shelf1", 10);
  Enter();
  Seconds(1.0);
  EXPECT_EQ(area->PriceNow(), 10);
  SetMoney(3);
  // Much shorter than the 500 ms wait, so a drop this soon shows that the area was armed while the
  // balance was still 0.
  Seconds(0.1);
  EXPECT_LT(area->PriceNow(), 10);
  Seconds(0.3);
  // Three units of money pay three units of price, 10 - 3 = 7, and payment then stalls at a zero
  // balance.
  EXPECT_EQ(area->PriceNow(), 7);
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(label->GetText(), "7");
}

TEST_F(BuyUpgradeAreaTest, WhilePayingThePriceLabelAndTheStoredPriceDropByOneEvery50Ms) {
  // With 10 ms frames a payment every 50 ms falls on every fifth frame. The 120 frames give 1.2 s,
  // enough for the 500 ms wait and ten payments.
  constexpr Micros Frame = 10000;
  SetMoney(100);
  Build("shelf1", 10);
  Enter();
  std::vector<int> drops;  // frames at which the label changed
  std::string shown = label->GetText();
  for (int frame = 1; frame <= 120; ++frame) {
    Frames(1, Frame);
    const std::string now = label->GetText();
    EXPECT_EQ(now, std::to_string(hub->GetSetting("shelf1", -1))) << "frame " << frame;
    if (now != shown) drops.push_back(frame);
    shown = now;
  }
  // Ten label changes from 10 down to 0 leave room for steps of one only; two payments in one
  // frame would show up as a single change.
  ASSERT_EQ(drops.size(), 10u);
  EXPECT_GE(drops[0] * 10, 500 - 40) << "not before the 500 ms arming";
  EXPECT_LE(drops[0] * 10, 500 + 40 + 60);
  for (std::size_t i = 1; i < drops.size(); ++i) EXPECT_EQ(drops[i] - drops[i - 1], 5) << "payment " << i;
  EXPECT_EQ(label->GetText(), "0");
  EXPECT_EQ(Money(), 90);
}

TEST_F(BuyUpgradeAreaTest, ThePaymentFromOneToZeroBuysTheAreaAndSendsItsEventOnce) {
  SetMoney(5);
  Build("shelf1", 2);
  std::vector<bool> statuses;
  area->OnStatusUpdated = [&](bool bought) { statuses.push_back(bought); };
  Enter();
  Seconds(1.5);
  EXPECT_EQ(area->PriceNow(), 0);
  EXPECT_TRUE(area->IsUpgraded());
  EXPECT_TRUE(Hidden());
  EXPECT_EQ(statuses, std::vector<bool>{true});
  EXPECT_EQ(Events(), std::vector<std::string>{"Buy shelf1"});
  // The character is still standing there with money left, so this second would expose a further
  // payment or a repeated event.
  Seconds(1.0);
  EXPECT_EQ(Money(), 3);
  EXPECT_EQ(Events(), std::vector<std::string>{"Buy shelf1"});
}

TEST_F(BuyUpgradeAreaTest, EveryUnitPaidWritesTheKeyAndTheWaitingObjectsAppearInsideTheLastWrite) {
  LogCapture log;  // the hub's rebuild poll finds no walkable surface in this scene
  SetMoney(50);
  Build("shelf2", 10);
  SceneObject& lessThanOne = Waiting("shelvesA", "shelf2", "LessThan", 1);
  SceneObject& equalZero = Waiting("shelvesB", "shelf2", "Equal", 0);
  struct Seen {
    int value;
    std::string label;
    bool areaShown, areaBought, waitingShown, rebuildRequested;
    std::size_t eventsSent;
  };
  std::vector<Seen> seen;
  // Added after both waiting objects, and the snapshot at 0 expects them to be active already.
  // Reading the state inside the write catches the order of steps, which is no longer visible once
  // the frame is over.
  hub->AddSettingListener("shelf2", [&](int value) {
    seen.push_back({value, label->GetText(), area->Object().ActiveSelf(), area->IsUpgraded(),
                    lessThanOne.ActiveSelf() && equalZero.ActiveSelf(), RebuildRequested(), Events().size()});
  });
  EXPECT_FALSE(lessThanOne.ActiveSelf());
  EXPECT_FALSE(equalZero.ActiveSelf());
  Enter();
  Seconds(1.5);
  ASSERT_EQ(seen.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const Seen& s = seen[static_cast<std::size_t>(i)];
    // The starting price of 10 was stored at creation, before this listener existed, so the ten
    // writes seen run from 9 to 0.
    EXPECT_EQ(s.value, 9 - i);
    EXPECT_EQ(s.label, std::to_string(s.value)) << "the label shows the price before it is stored";
    EXPECT_EQ(s.eventsSent, 0u) << "the design event comes last";
    EXPECT_TRUE(s.areaShown);
    // Holds even for the write of 0: the area counts as bought and hides after that write returns,
    // so listeners still find it shown and unbought.
    EXPECT_FALSE(s.areaBought);
    EXPECT_EQ(s.waitingShown, s.value == 0);
  }
  EXPECT_TRUE(seen.back().rebuildRequested);
  EXPECT_TRUE(Hidden());
  EXPECT_EQ(Money(), 40);
  EXPECT_EQ(Events(), std::vector<std::string>{"Buy shelf2"});
}

TEST_F(BuyUpgradeAreaTest, AnEditedNegativePriceIsShownNeverCountsAsBoughtAndNeverPays) {
  hub->SetSetting("shelf1", -3);
  SetMoney(10);
  Build("shelf1", 20);
  EXPECT_EQ(label->GetText(), "-3");
  Enter();
  Seconds(1.0);
  // Bought means exactly zero, not zero or less. The balance of 10 rules out lack of money as the
  // reason that nothing is paid.
  EXPECT_EQ(area->PriceNow(), -3);
  EXPECT_FALSE(area->IsUpgraded());
  EXPECT_FALSE(Hidden());
  EXPECT_EQ(Money(), 10);
}

TEST_F(BuyUpgradeAreaTest, WithoutItsPriceLabelTheAreaFailsItsCreationBeforeWritingTheKey) {
  LogCapture log;
  SetMoney(10);
  Build("shelf1", 20, false);
  EXPECT_EQ(log.Count(LogLevel::Error, "priceText is not set"), 1);
  // -1 is the fallback for a missing key: creation stopped before the start price of 20 was
  // stored.
  EXPECT_EQ(hub->GetSetting("shelf1", -1), -1);
  Enter();
  Seconds(1.0);
  // An area whose creation failed must take no money, even after the character has stood there
  // well past the wait.
  EXPECT_EQ(Money(), 10);
}
