#pragma once
// The shop's hub plus what production needs: the production types registered, a GameInjector
// holding blank-book and printed-book templates, a character (tag "Player", a stack that takes both
// kinds, 6 places at capacity level 0) parked away from every zone, the tutorial marked finished,
// and builders for piles, trays and stacks. Steps(n) runs n frames of exactly one 0.02 s fixed
// step each.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/GameFixture.h"
#include "game/items/Bag.h"
#include "game/items/BlankBook.h"
#include "game/items/PrintedBook.h"
#include "support/FieldSetter.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/progress/GameInjector.h"
#include "game/zones/CollectZone.h"
#include "game/zones/ProductZone.h"
#include "game/zones/ProductionComponents.h"

namespace production_testing {

// Fills GameInjector's private "items" list of (ItemType, Template) records, as scene data would.
class TemplateListWriter final : public engine::FieldVisitor {
 public:
  explicit TemplateListWriter(std::vector<std::pair<ItemType, GrabbableItem*>> pairs) : pairs_(std::move(pairs)) {}
  bool found = false;
  void Visit(const char*, bool&) override {}
  void Visit(const char*, int&) override {}
  void Visit(const char*, float&) override {}
  void Visit(const char*, std::string&) override {}
  void Visit(const char*, engine::Vector2&) override {}
  void Visit(const char*, engine::Vector3&) override {}
  void Visit(const char*, engine::Color&) override {}
  void VisitEnum(const char* n, engine::EnumField& f) override {
    if (inElement_ && Is(n, "ItemType")) f.value = static_cast<int>(pairs_[index_].first);
  }
  void VisitRef(const char* n, engine::RefField& f) override {
    if (inElement_ && Is(n, "Template")) f.SetComponent(pairs_[index_].second);
  }
  void VisitList(const char* n, engine::ListField& f) override {
    if (!Is(n, "items")) return;
    found = true;
    f.Resize(pairs_.size());
    for (index_ = 0; index_ < pairs_.size(); ++index_) f.VisitElement(index_, *this);
  }
  void VisitRecord(const char* n, engine::RecordField& f) override {
    if (n) return;
    inElement_ = true;
    f.VisitFields(*this);
    inElement_ = false;
  }

 private:
  static bool Is(const char* n, std::string_view name) { return n && name == n; }
  std::vector<std::pair<ItemType, GrabbableItem*>> pairs_;
  std::size_t index_ = 0;
  bool inElement_ = false;
};

template <class C>
std::vector<float> ReadFloats(C& component, std::string_view name) {
  return GetField<std::vector<float>>(component, name);
}

class ProductionTest : public GameTest {
 protected:
  static constexpr engine::Micros FixedStep = 20000;
  inline static const engine::Vector3 Away{50, 0, 50};

  engine::LogCapture log;
  GrabbableItem* blankTemplate = nullptr;
  GrabbableItem* printedTemplate = nullptr;
  engine::SceneObject* character = nullptr;
  Player* player = nullptr;
  Bag* carried = nullptr;

  void SetUp() override {
    GameTest::SetUp();
    RegisterProductionComponents();
    hub->SetSetting("Tutorial", 5);  // finished: the tutorial's cameras are no part of production
    PlayerTiming::TimeToCarry = 0.1f;
    PlayerTiming::PickTimeSec = 0.05f;

    blankTemplate = &scene.CreateTemplate("blank book").AddComponent<BlankBook>();
    printedTemplate = &scene.CreateTemplate("printed book").AddComponent<PrintedBook>();
    scene.BeginBatch();  // the registry fills its map at creation, from the list set here
    auto& injector = scene.CreateObject("injector").AddComponent<GameInjector>();
    TemplateListWriter writer({{ItemType::BlankBook, blankTemplate}, {ItemType::PrintedBook, printedTemplate}});
    injector.Fields(writer);
    scene.EndBatch();

    character = &scene.CreateObject("character");
    character->SetTag("Player");
    character->GetTransform().SetPosition(Away);
    character->AddComponent<engine::CapsuleCollider>();
    auto& animator = character->AddComponent<engine::Animator>();
    auto& move = character->AddComponent<PlayerMove>();
    SetRef(move, "animator", animator);
    carried = &NewBag(*character, "back", {ItemType::BlankBook, ItemType::PrintedBook}, 20);
    player = &character->AddComponent<Player>();
    SetRef(*player, "bag", *carried);
    SetRef(*player, "playerMove", move);
  }

  /// Frames of exactly one fixed step each.
  void Steps(int n) { Frames(n, FixedStep); }

  /// Runs `n` frames of `delta` each; the frames (counted from 1) after which `bag` held fewer
  /// items than before them.
  std::vector<int> FramesWhereItLosesAnItem(const Bag& bag, int n, engine::Micros delta) {
    std::vector<int> frames;
    for (int frame = 1; frame <= n; ++frame) {
      const int before = bag.Count();
      Frames(1, delta);
      if (bag.Count() < before) frames.push_back(frame);
    }
    return frames;
  }
  /// The gaps between successive entries of `frames`.
  static std::vector<int> Gaps(const std::vector<int>& frames) {
    std::vector<int> gaps;
    for (std::size_t i = 1; i < frames.size(); ++i) gaps.push_back(frames[i] - frames[i - 1]);
    return gaps;
  }

  /// A stack on a child object of `owner`, slot 0 at that child's origin, no random turns.
  Bag& NewBag(engine::SceneObject& owner, const std::string& name, std::vector<ItemType> kinds, int capacity) {
    engine::SceneObject& holder = scene.CreateObject(name, &owner.GetTransform());
    engine::SceneObject& origin = scene.CreateObject(name + " origin", &holder.GetTransform());
    Bag& bag = holder.AddComponent<Bag>();
    SetRef(bag, "initialTransform", origin.GetTransform());
    SetField(bag, "itemTypes", kinds);
    SetField(bag, "randomizeY", false);
    bag.maxCount = capacity;
    bag.RefreshSize();
    return bag;
  }

  /// A trigger zone object 2 units across at `at`.
  engine::SceneObject& ZoneObject(const std::string& name, engine::Vector3 at) {
    engine::SceneObject& zone = scene.CreateObject(name);
    zone.GetTransform().SetPosition(at);
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    return zone;
  }

  /// A blank-book pile at `at` taking blank books up to `capacity`; without `productionSec` the
  /// zone keeps the period it was created with.
  ProductZone& Pile(engine::Vector3 at, int capacity, bool autoCreate, std::optional<float> productionSec,
                    ItemType kind = ItemType::BlankBook) {
    engine::SceneObject& zone = ZoneObject("pile", at);
    engine::SceneObject& point = scene.CreateObject("product point", &zone.GetTransform());
    point.GetTransform().SetLocalPosition({0, 1, 0});
    Bag& bag = NewBag(zone, "pile stack", {kind}, capacity);
    auto& pile = zone.AddComponent<ProductZone>();
    SetRef(pile, "bag", bag);
    SetField(pile, "autoCreate", autoCreate);
    if (productionSec) SetField(pile, "productionSec", *productionSec);
    SetRef(pile, "productPoint", point.GetTransform());
    SetField(pile, "itemType", kind);
    return pile;
  }

  /// A tray at `at` that collects `collect` into a stack accepting `accepts`.
  CollectZone& Tray(engine::Vector3 at, int capacity, ItemType collect, std::vector<ItemType> accepts) {
    engine::SceneObject& zone = ZoneObject("tray", at);
    Bag& bag = NewBag(zone, "tray stack", std::move(accepts), capacity);
    auto& tray = zone.AddComponent<CollectZone>();
    SetRef(tray, "bag", bag);
    SetField(tray, "collectItemType", collect);
    return tray;
  }

  /// A fresh item of `kind`, added to `bag` (which must take it).
  GrabbableItem& Stock(Bag& bag, ItemType kind) {
    GrabbableItem& item = scene.Clone(kind == ItemType::BlankBook ? *blankTemplate : *printedTemplate);
    const int before = bag.Count();
    bag.TryAddItem(item).Forget();
    EXPECT_EQ(bag.Count(), before + 1) << "the stack refused a stocked item";
    return item;
  }
  void Stock(Bag& bag, ItemType kind, int n) {
    for (int i = 0; i < n; ++i) Stock(bag, kind);
  }

  /// Moves the character onto (or away from) a zone; the next fixed step notices it.
  void StandOn(const engine::Component& zone) { character->GetTransform().SetPosition(zone.GetTransform().Position()); }
  void StepAway() { character->GetTransform().SetPosition(Away); }

  static bool HeldBy(const GrabbableItem& item, const Bag& bag) {
    return item.IsAlive() && item.GetTransform().Parent() == &bag.GetTransform();
  }
  template <class T>
  int Live() const {
    return static_cast<int>(scene.FindAll<T>(true).size());
  }
  int Errors() const { return log.Count(engine::LogLevel::Error); }
};

}  // namespace production_testing

using production_testing::ProductionTest;
using production_testing::ReadFloats;
