#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/rendering/VirtualCamera.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/items/BlankBook.h"
#include "game/items/PrintedBook.h"
#include "game/player/Player.h"
#include "game/zones/BuyUpgradeArea.h"
#include "game/zones/Cashier.h"
#include "game/zones/MoneyPresentZone.h"
#include "game/zones/PurchaseComponents.h"

using namespace engine;

namespace {

constexpr double Frame = 1.0 / 60.0;

// The hub with its five tutorial cameras (below the follow camera's range at first), the cashier
// with its clerk's purchase area (price 1, at (0, 0, -10)) and a character with a stack, started
// over a store that may hold a saved step. Every frame run through RunUntil is recorded: which
// camera is raised and what "Tutorial" holds.
class TutorialRun : public StartedGameTest {
 protected:
  static constexpr Vector3 ClerkSpot{0, 0, -10};
  static constexpr Vector3 Away{30, 0, 30};

  LogCapture log;
  VirtualCamera* cams[5] = {};
  Bag* bag = nullptr;
  SceneObject* character = nullptr;
  BuyUpgradeArea* clerk = nullptr;

  struct Seen {
    double at;
    int raised;  // index of the raised camera, -1 for none
    int stored;  // "Tutorial", -1 when missing
  };
  std::vector<Seen> seen;

  void Start(const char* settings = nullptr) {
    OpenStore(settings);
    RegisterPurchaseComponents();
    StartHub([this](GameSystem& game) {
      const char* names[] = {"blankBookCam", "printerCam", "firstBookShelfCam", "cashierCam", "upgradeCam"};
      for (int i = 0; i < 5; ++i) {
        cams[i] = &scene.CreateObject(names[i]).AddComponent<VirtualCamera>();
        cams[i]->SetPriority(0);
        SetRef(game, names[i], *cams[i]);
      }
      character = &scene.CreateObject("character");
      character->SetTag("Player");
      character->GetTransform().SetPosition(Away);
      character->AddComponent<CapsuleCollider>();
      SceneObject& back = scene.CreateObject("back", &character->GetTransform());
      bag = &back.AddComponent<Bag>();
      SetRef(*bag, "initialTransform", back.GetTransform());
      SetField(*bag, "itemTypes", std::vector<ItemType>{ItemType::BlankBook, ItemType::PrintedBook});
      SetRef(character->AddComponent<Player>(), "bag", *bag);

      SceneObject& area = scene.CreateObject("clerk");
      area.GetTransform().SetPosition(ClerkSpot);
      auto& box = area.AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = {2, 2, 2};
      clerk = &area.AddComponent<BuyUpgradeArea>();
      clerk->saveKey = "CashierClerk";
      SetField(*clerk, "defaultPrice", 1);
      SetRef(*clerk, "priceText", scene.CreateObject("clerk price").AddComponent<Text>());
      SetRef(game, "cashierClerkBuy", *clerk);

      SceneObject& pileObject = scene.CreateObject("pile");
      Bag& pileBag = pileObject.AddComponent<Bag>();
      SetRef(pileBag, "initialTransform", pileObject.GetTransform());
      MoneyPresentZone& pile = pileObject.AddComponent<MoneyPresentZone>();
      pile.moneyBag = pileBag;
      Cashier& cashier = scene.CreateObject("counter").AddComponent<Cashier>();
      SetRef(cashier, "zone", pile);
      SetRef(cashier, "cinemaCamera", scene.CreateObject("counter camera").AddComponent<VirtualCamera>());
      SetRef(cashier, "waitParticle", scene.CreateObject("wait marker"));
      SetRef(cashier, "clerkArea", *clerk);
    });
  }

  double Now() { return static_cast<double>(scene.GetClock().Now()) * 1e-6; }
  void RunUntil(double seconds) {
    while (Now() < seconds - 1e-9) {
      scene.Step(Scene::kHeadlessFrameDelta);
      seen.push_back({Now(), Raised(), hub->GetSetting("Tutorial", -1)});
    }
  }
  int Raised() const {
    int raised = -1;
    for (int i = 0; i < 5; ++i)
      if (cams[i]->Priority() == 15) raised = i;
    return raised;
  }
  /// When camera `cam` was first seen raised, or -1.
  double RiseOf(int cam) const {
    for (const Seen& s : seen)
      if (s.raised == cam) return s.at;
    return -1;
  }
  /// When camera `cam` was first seen lowered again after its rise, or -1.
  double FallOf(int cam) const {
    const double rise = RiseOf(cam);
    for (const Seen& s : seen)
      if (rise >= 0 && s.at > rise && s.raised != cam) return s.at;
    return -1;
  }
  /// What "Tutorial" held at the first recorded frame at or after `seconds`.
  int StoredAt(double seconds) const {
    for (const Seen& s : seen)
      if (s.at >= seconds - 1e-9) return s.stored;
    ADD_FAILURE() << "nothing recorded at " << seconds << " s";
    return -2;
  }
  /// Checks that camera `cam` rose at `rise` and fell 4 s later, to the lowered priority 5, and
  /// what "Tutorial" held in the frame of each.
  void ExpectShown(int cam, double rise, int storedAtRise, int storedAtFall) const {
    SCOPED_TRACE("camera " + std::to_string(cam));
    EXPECT_NEAR(RiseOf(cam), rise, Frame / 2);
    EXPECT_NEAR(FallOf(cam), rise + 4.0, Frame / 2);
    EXPECT_EQ(StoredAt(rise), storedAtRise);
    EXPECT_EQ(StoredAt(rise + 4.0), storedAtFall);
    EXPECT_EQ(cams[cam]->Priority(), 5);
  }

  void Give(ItemType kind, int n) {
    SceneObject& tmpl = scene.CreateTemplate("item");
    if (kind == ItemType::PrintedBook) tmpl.AddComponent<PrintedBook>();
    else tmpl.AddComponent<BlankBook>();
    for (int i = 0; i < n; ++i) bag->TryAddItem(scene.Clone(*tmpl.GetComponent<GrabbableItem>())).Forget();
  }
  /// A customer with nothing to pay joins the cashier's queue.
  void QueueCustomer() {
    SceneObject& shopper = scene.CreateObject("shopper");
    Cashier::Singleton->RegisterCustomer(0, shopper.GetTransform(), [] {});
  }
  /// The character pays the clerk's one unit off; returns when the area counts as bought.
  double BuyClerk() {
    hub->SetSetting("Money", 1);
    character->GetTransform().SetPosition(ClerkSpot);
    while (!clerk->IsUpgraded() && Now() < 60) RunUntil(Now() + Frame);
    character->GetTransform().SetPosition(Away);
    return Now();
  }
};

}  // namespace

TEST_F(TutorialRun, AFreshGameShowsTheBlankBookStationAtOnceWritesZeroAndMovesOnToThePrinter) {
  Start();
  RunUntil(8.0);
  EXPECT_EQ(log.Count(LogLevel::Info, "Tutorial : -1"), 1);
  EXPECT_EQ(StoredAt(2.0 - Frame), -1);
  // Started 2000 ms after the hub was created: the camera rises and 0 is written in that frame.
  ExpectShown(0, 2.0, 0, 0);
  EXPECT_EQ(Raised(), -1);

  Give(ItemType::BlankBook, 1);
  RunUntil(13.5);
  const double printerShown = 8.0 + Frame + 1.0;
  ExpectShown(1, printerShown, 1, 1);
  EXPECT_EQ(StoredAt(printerShown - Frame), 0) << "1 is written as the printer camera rises, not before";
}

TEST_F(TutorialRun, StepOnePassesWithAnyItemAndStepTwoNeedsFourPrintedBooks) {
  Start("{\"Tutorial\":1}");
  RunUntil(3.0);
  EXPECT_EQ(Raised(), -1) << "resumes at step 1: its wait comes first";
  EXPECT_EQ(StoredAt(3.0), 1);
  Give(ItemType::BlankBook, 1);  // seen by the next frame's test
  RunUntil(8.5);
  ExpectShown(1, 3.0 + Frame + 1.0, 1, 1);

  Give(ItemType::PrintedBook, 3);
  RunUntil(10.5);
  EXPECT_EQ(RiseOf(2), -1) << "three printed books (and a blank one) do not pass step 2";
  Give(ItemType::PrintedBook, 1);
  RunUntil(16.0);
  ExpectShown(2, 10.5 + Frame + 1.0, 2, 3);
}

TEST_F(TutorialRun, StepThreeWaitsForAQueuedCustomerAndStepFourForTheBoughtClerk) {
  Start("{\"Tutorial\":3}");
  RunUntil(5.0);
  EXPECT_EQ(RiseOf(3), -1) << "nobody is queued";
  QueueCustomer();
  RunUntil(11.0);
  ExpectShown(3, 5.0 + Frame + 1.0, 3, 4);

  EXPECT_EQ(RiseOf(4), -1) << "the clerk is not bought";
  const double bought = BuyClerk();  // paid in this frame's update, before the tutorial's test
  RunUntil(bought + 6.0);
  ExpectShown(4, bought + 1.0, 5, 5);
  EXPECT_EQ(Raised(), -1);
}

TEST_F(TutorialRun, AStoredFourWithTheClerkAlreadyBoughtShowsTheUpgradeStationASecondAfterTheStart) {
  Start("{\"Tutorial\":4,\"CashierClerk\":0}");
  RunUntil(8.0);
  ExpectShown(4, 2.0 + Frame + 1.0, 5, 5);  // the first test comes in the next frame
  for (int cam = 0; cam < 4; ++cam) EXPECT_EQ(RiseOf(cam), -1) << cam;
}

TEST_F(TutorialRun, AFinishedTutorialOnlyLogsItsLine) {
  for (const char* stored : {"{\"Tutorial\":5}", "{\"Tutorial\":6}"}) {
    // Called by hand so that each stored value gets its own run; the log member outlives both
    // runs, which lets the counts after the loop find both lines.
    TearDown();
    Start(stored);
    Seconds(3);
    EXPECT_EQ(Raised(), -1) << stored;
  }
  EXPECT_EQ(log.Count(LogLevel::Info, "Tutorial : 5"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "Tutorial : 6"), 1);
}

TEST_F(TutorialRun, TimeScaleZeroKeepsARaisedCameraRaised) {
  Start();
  Seconds(2.1);
  ASSERT_EQ(Raised(), 0);
  scene.GetClock().SetTimeScale(0);
  // Ten seconds would outlast the four-second hold, so the camera stays up only if the hold counts
  // scaled time.
  Seconds(10);
  EXPECT_EQ(Raised(), 0);
}
