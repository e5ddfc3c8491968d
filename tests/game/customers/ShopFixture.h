#pragma once
// A small shop for the checkout and customer tests: the hub, the item templates with the
// entrance and exit, the counter with its money pile, camera, waiting marker and clerk's
// purchase area, a shelf registry, and a character that steps onto a zone or away from all.
//
// Layout seen from above: the counter's trigger at (0, 0, 0), the money pile's at (0, 0, 10), the
// clerk's area at (0, 0, -10); "away" is (30, 0, 30), clear of every trigger.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/VirtualCamera.h"
#include "engine/ui/Text.h"
#include "game/GameFixture.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerComponents.h"
#include "game/customers/CustomerManager.h"
#include "game/items/Bag.h"
#include "game/items/Money.h"
#include "game/items/PrintedBook.h"
#include "support/FieldSetter.h"
#include "game/progress/GameInjector.h"
#include "game/zones/BookShelf.h"
#include "game/zones/BuyUpgradeArea.h"
#include "game/zones/Cashier.h"
#include "game/zones/MoneyPresentZone.h"
#include "game/zones/PurchaseComponents.h"

namespace shop_testing {

struct CounterOptions {
  int pileCapacity = 20;
  /// The clerk's remaining price at start: 0 = already bought.
  int clerkPrice = 50;
};

class ShopTest : public GameTest {
 protected:
  static constexpr engine::Vector3 Away{30, 0, 30};
  static constexpr engine::Vector3 CounterSpot{0, 0, 0};
  static constexpr engine::Vector3 PileSpot{0, 0, 10};
  static constexpr engine::Vector3 ClerkSpot{0, 0, -10};
  static constexpr const char* ClerkKey = "CashierClerk";

  engine::SceneObject* character = nullptr;
  GameInjector* injector = nullptr;
  Money* noteTemplate = nullptr;
  engine::Transform* enter = nullptr;
  engine::Transform* exit = nullptr;
  Cashier* cashier = nullptr;
  MoneyPresentZone* pile = nullptr;
  engine::VirtualCamera* counterCamera = nullptr;
  engine::SceneObject* waitMarker = nullptr;
  BuyUpgradeArea* clerk = nullptr;
  engine::Transform* cashPoint = nullptr;

  void SetUp() override {
    GameTest::SetUp();
    RegisterPurchaseComponents();
    RegisterCustomerComponents();
    character = &scene.CreateObject("character");
    character->SetTag("Player");
    character->GetTransform().SetPosition(Away);
    character->AddComponent<engine::CapsuleCollider>();

    scene.BeginBatch();
    noteTemplate = &scene.CreateTemplate("note").AddComponent<Money>();
    enter = &scene.CreateObject("enter").GetTransform();
    exit = &scene.CreateObject("exit").GetTransform();
    injector = &scene.CreateObject("injector").AddComponent<GameInjector>();
    injector->ItemTemplates[ItemType::Money] = engine::Ref<GrabbableItem>(noteTemplate);
    injector->customerEnter = *enter;
    injector->customerExit = *exit;
    scene.CreateObject("shelves").AddComponent<BookShelfManager>();
    scene.EndBatch();
  }

  /// A walkable floor of 20 by 20 units around the origin.
  void BuildFloor() {
    scene.BeginBatch();
    engine::SceneObject& floor = scene.CreateObject("floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::NavigationMark>().size = {20, 1, 20};
    scene.CreateObject("surface").AddComponent<engine::WalkableSurface>();
    scene.EndBatch();
  }

  /// A stack on its own object (or under `parent`) that takes `kinds`, `capacity` items at most.
  Bag& MakeBag(const std::string& name, std::vector<ItemType> kinds, int capacity, engine::Transform* parent = nullptr) {
    engine::SceneObject& holder = scene.CreateObject(name, parent);
    engine::SceneObject& origin = scene.CreateObject(name + " origin", &holder.GetTransform());
    Bag& bag = holder.AddComponent<Bag>();
    bag.initialTransform = origin.GetTransform();
    bag.maxCount = capacity;
    SetField(bag, "itemTypes", kinds);
    return bag;
  }

  engine::SceneObject& TriggerZone(const std::string& name, engine::Vector3 at) {
    engine::SceneObject& zone = scene.CreateObject(name);
    zone.GetTransform().SetPosition(at);
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    return zone;
  }

  /// The counter, its money pile, camera, waiting marker and the clerk's purchase area.
  void BuildCounter(CounterOptions options = {}) {
    if (options.clerkPrice == 0) hub->SetSetting(ClerkKey, 0);
    scene.BeginBatch();
    engine::SceneObject& pileZone = TriggerZone("pile", PileSpot);
    pile = &pileZone.AddComponent<MoneyPresentZone>();
    pile->moneyBag = MakeBag("pile stack", {ItemType::Money}, options.pileCapacity, &pileZone.GetTransform());

    engine::SceneObject& clerkZone = TriggerZone("clerk", ClerkSpot);
    clerk = &clerkZone.AddComponent<BuyUpgradeArea>();
    clerk->saveKey = ClerkKey;
    SetField(*clerk, "defaultPrice", options.clerkPrice);
    SetRef(*clerk, "priceText", scene.CreateObject("clerk price").AddComponent<engine::Text>());

    counterCamera = &scene.CreateObject("counter camera").AddComponent<engine::VirtualCamera>();
    waitMarker = &scene.CreateObject("wait marker");
    cashPoint = &scene.CreateObject("cash point").GetTransform();

    cashier = &TriggerZone("counter", CounterSpot).AddComponent<Cashier>();
    cashier->cashPoint = *cashPoint;
    SetRef(*cashier, "zone", *pile);
    SetRef(*cashier, "cinemaCamera", *counterCamera);
    SetRef(*cashier, "waitParticle", *waitMarker);
    SetRef(*cashier, "clerkArea", *clerk);
    scene.EndBatch();
  }

  /// A shelf of `kind` whose stack holds `stock` items of `stockKind`, with its sell point.
  BookShelf& MakeShelf(const std::string& name, ItemType kind, int stock, ItemType stockKind, engine::Vector3 sellAt = {}) {
    scene.BeginBatch();
    engine::SceneObject& object = scene.CreateObject(name);
    BookShelf& shelf = object.AddComponent<BookShelf>();
    shelf.type = kind;
    shelf.bag = MakeBag(name + " stack", {stockKind}, 1000, &object.GetTransform());
    shelf.sellPoint = scene.CreateObject(name + " sell point").GetTransform();
    shelf.sellPoint->SetPosition(sellAt);
    scene.EndBatch();
    Stock(shelf.bag.Get(), stock, stockKind);
    return shelf;
  }

  /// Puts `count` fresh items of `kind` on `bag` at once (their re-layout runs on by itself).
  void Stock(Bag& bag, int count, ItemType kind) {
    for (int i = 0; i < count; ++i) {
      GrabbableItem* item = nullptr;
      if (kind == ItemType::Money) item = &scene.Clone(*noteTemplate);
      else item = &scene.Clone(BookTemplate());
      bag.TryAddItem(*item).Forget();
    }
  }

  PrintedBook& BookTemplate() {
    if (!bookTemplate_) bookTemplate_ = &scene.CreateTemplate("book").AddComponent<PrintedBook>();
    return *bookTemplate_;
  }

  /// A customer object (live or template) with its agent, animator and own stack.
  Customer& MakeCustomer(engine::SceneObject& object, std::vector<ItemType> accepts = {ItemType::PrintedBook}) {
    Customer& customer = object.AddComponent<Customer>();
    SetRef(customer, "agent", object.AddComponent<engine::NavAgent>());
    SetRef(customer, "animator", object.AddComponent<engine::Animator>());
    customer.bag = MakeBag(object.Name() + " stack", std::move(accepts), 5, &object.GetTransform());
    return customer;
  }

  /// A live customer standing at `at`, created in a batch so its references are set first.
  Customer& CustomerAt(engine::Vector3 at, std::vector<ItemType> accepts = {ItemType::PrintedBook}) {
    scene.BeginBatch();
    engine::SceneObject& object = scene.CreateObject("customer");
    object.GetTransform().SetPosition(at);
    Customer& customer = MakeCustomer(object, std::move(accepts));
    scene.EndBatch();
    return customer;
  }

  /// Moves the character and runs two frames: at least one fixed step notices the triggers.
  void MoveCharacter(engine::Vector3 to) {
    character->GetTransform().SetPosition(to);
    Frames(2);
  }

  /// Runs frames until the scene clock reads at least `seconds`.
  void RunUntil(double seconds) {
    while (scene.GetClock().Now() < engine::SecondsToMicros(seconds)) scene.Step(engine::Scene::kHeadlessFrameDelta);
  }
  double Now() { return static_cast<double>(scene.GetClock().Now()) * 1e-6; }

  int Notes() const { return static_cast<int>(scene.FindAll<Money>().size()); }
  int Customers() const { return static_cast<int>(scene.FindAll<Customer>().size()); }

 private:
  PrintedBook* bookTemplate_ = nullptr;
};

}  // namespace shop_testing

using shop_testing::ShopTest;
