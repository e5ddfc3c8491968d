/*
 * Tests a zone that opens a window selling three kinds of upgrade level. SetUp builds the window
 * with its buttons and price labels, wires them to the zone and runs a frame; the tests then walk
 * the character in, press buttons with Click and read the results. Levels and balance live in the
 * hub's settings, so a test prepares a case by writing them and checks a purchase by reading them
 * back. A bought level also sends an analytics event and moves its label to the next price.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/zones/UpgradeZone.h"
#include "game/purchase/PurchaseFixture.h"

using namespace engine;

namespace {

class UpgradeZoneTest : public PurchaseTest {
 protected:
  SceneObject* window = nullptr;
  Button *close = nullptr, *capacity = nullptr, *createSpeed = nullptr, *printerSpeed = nullptr;
  Text *capacityPrice = nullptr, *createSpeedPrice = nullptr, *printerSpeedPrice = nullptr;

  // The zone and its window, shown in the scene as an editor might leave it; one frame, so the
  // zone has started.
  void SetUp() override {
    PurchaseTest::SetUp();
    // Creation waits for the end of the batch, when all eight references of the zone are set.
    scene.BeginBatch();
    window = &scene.CreateObject("upgrade window");
    auto& canvas = window->AddComponent<Canvas>();
    // T appears only in the return type and cannot be deduced, so the calls below name it through
    // operator(). Each part is a child of the window and is hidden along with it.
    const auto part = [&]<class T>(const char* name) -> T& {
      return scene.CreateObject(name, &window->GetTransform()).AddComponent<T>();
    };
    close = &part.operator()<Button>("close");
    capacity = &part.operator()<Button>("capacity");
    createSpeed = &part.operator()<Button>("create speed");
    printerSpeed = &part.operator()<Button>("printer speed");
    capacityPrice = &part.operator()<Text>("capacity price");
    createSpeedPrice = &part.operator()<Text>("create speed price");
    printerSpeedPrice = &part.operator()<Text>("printer speed price");
    auto& zone = ZoneObject("upgrade zone").AddComponent<UpgradeZone>();
    SetRef(zone, "windowCanvas", canvas);
    SetRef(zone, "closeButton", *close);
    SetRef(zone, "yourCapacityButton", *capacity);
    SetRef(zone, "createSpeedButton", *createSpeed);
    SetRef(zone, "printerSpeedButton", *printerSpeed);
    SetRef(zone, "yourCapacityPriceText", *capacityPrice);
    SetRef(zone, "createSpeedPriceText", *createSpeedPrice);
    SetRef(zone, "printerSpeedPriceText", *printerSpeedPrice);
    scene.EndBatch();
    Frames(1);
  }
  Button& BuyButton(const std::string& key) const {
    if (key == "YourCapacityLevel") return *capacity;
    // Any key other than the first two gives the printer button, so a mistyped key would press
    // that one without an error.
    return key == "CreateSpeedLevel" ? *createSpeed : *printerSpeed;
  }
  std::vector<std::string> PriceLabels() const {
    // The order is capacity, create speed, printer speed, and the expected lists in the tests
    // follow it.
    return {capacityPrice->GetText(), createSpeedPrice->GetText(), printerSpeedPrice->GetText()};
  }
  bool Shown() const { return window->ActiveSelf(); }
};

using Texts = std::vector<std::string>;

}  // namespace

TEST_F(UpgradeZoneTest, TheWindowIsHiddenUntilTheCharacterEntersAndThenShowsTheNextPrices) {
  // SetUp leaves the window active, so it is the zone's own start that has hidden it.
  EXPECT_FALSE(Shown());
  Enter();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(PriceLabels(), (Texts{"10", "10", "10"}));
  Leave();
  EXPECT_FALSE(Shown());
}

TEST_F(UpgradeZoneTest, APressBuysOneLevelWhenTheBalanceCoversItAndOtherwiseNothing) {
  SetMoney(10);
  std::vector<std::pair<int, std::size_t>> heard;  // level, design events already sent
  // Notes how many events had been sent at the moment of the write, which is what later proves the
  // order of the two.
  hub->AddSettingListener("YourCapacityLevel", [&](int level) { heard.emplace_back(level, Events().size()); });
  Enter();
  ASSERT_TRUE(capacity->Click());
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(hub->GetSetting("YourCapacityLevel", -1), 1);
  EXPECT_EQ(heard, (std::vector<std::pair<int, std::size_t>>{{1, 0}}));  // retuned before the event
  EXPECT_EQ(Events(), std::vector<std::string>{"YourCapacityLevel : 1"});
  EXPECT_EQ(PriceLabels(), (Texts{"30", "10", "10"}));
  EXPECT_TRUE(Shown());
  // The balance is 0 and the next price 30. Click still returns true because the button takes the
  // press; it is the purchase that is refused.
  ASSERT_TRUE(capacity->Click());
  EXPECT_EQ(Money(), 0);
  EXPECT_EQ(hub->GetSetting("YourCapacityLevel", -1), 1);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(Events().size(), 1u);
  EXPECT_EQ(PriceLabels(), (Texts{"30", "10", "10"}));
}

TEST_F(UpgradeZoneTest, EachButtonBuysItsOwnLevelAtItsPrice) {
  struct Case {
    const char* name;
    const char* key;
    int level, balance, price;
    bool bought;
    Texts labels;  // after the press
  };
  // The two printer rows bracket the price of 60 at level 2: a balance of 60 buys the level and
  // the label moves to 85, while 59 changes nothing. The capacity row leaves 100 - 90 = 10, and
  // its next price is 110.
  const Case cases[] = {
      {"printer at level 2", "PrinterSpeedLevel", 2, 60, 60, true, {"10", "10", "85"}},
      {"printer one unit short", "PrinterSpeedLevel", 2, 59, 60, false, {"10", "10", "60"}},
      {"first machine level", "CreateSpeedLevel", 0, 10, 10, true, {"10", "35", "10"}},
      {"capacity at level 4", "YourCapacityLevel", 4, 100, 90, true, {"110", "10", "10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous row's events, since the check below compares the whole list.
    AnalyticsSdk::ResetForTests();
    AnalyticsSdk::Initialize();
    // Levels bought in earlier rows persist in the hub; back at 0, the two upgrades not under test
    // show 10 again.
    for (const char* key : {"YourCapacityLevel", "CreateSpeedLevel", "PrinterSpeedLevel"}) hub->SetSetting(key, 0);
    hub->SetSetting(c.key, c.level);
    SetMoney(c.balance);
    Enter();
    ASSERT_TRUE(BuyButton(c.key).Click());
    EXPECT_EQ(Money(), c.bought ? c.balance - c.price : c.balance);
    EXPECT_EQ(hub->GetSetting(c.key, -1), c.level + (c.bought ? 1 : 0));
    // The event names the level reached, so buying at level 2 sends "PrinterSpeedLevel : 3".
    EXPECT_EQ(Events(), c.bought ? std::vector<std::string>{std::string(c.key) + " : " + std::to_string(c.level + 1)}
                                 : std::vector<std::string>{});
    EXPECT_EQ(PriceLabels(), c.labels);
    // Steps off the zone so that the next row's Enter counts as a new entry.
    Leave();
  }
}

TEST_F(UpgradeZoneTest, TheCloseButtonHidesTheWindowUntilTheNextEntry) {
  // Enough for a capacity level at 10, so the unchanged balance below shows that the press on the
  // hidden window bought nothing.
  SetMoney(100);
  Enter();
  ASSERT_TRUE(close->Click());
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(capacity->Click());  // a hidden window takes no press
  // The character is still inside the zone; staying there must not reopen the window, only leaving
  // and entering again.
  Seconds(0.5);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Money(), 100);
  Leave();
  Enter();
  EXPECT_TRUE(Shown());
}
