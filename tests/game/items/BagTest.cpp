/*
 * Runs the stack class Bag inside a live test scene and checks where its items end up, who holds
 * them and when its tasks finish. A test builds a stack from a small data record, adds or pops
 * items, lets enough frames pass for the carry animations to land, then compares local positions
 * and turns with the slots it expects. Tests about random turns put their random source in place
 * before building the stack, because turns can be drawn as soon as the stack is created. The carry
 * time is shared static state, so it is put back after each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Errors.h"
#include "game/GameComponents.h"
#include "game/items/Bag.h"
#include "game/items/BlankBook.h"
#include "game/items/Money.h"
#include "game/items/PrintedBook.h"
#include "game/player/PlayerTiming.h"
#include "support/FieldSetter.h"
#include "support/SceneFixture.h"
#include "utility/core/ScriptedRandom.h"

using namespace engine;

namespace {

// Of kind Money, but not of class Money.
class Voucher final : public GrabbableItem {
 public:
  ItemType Type() const override { return ItemType::Money; }
  Vector3 Size() const override { return size; }
  // MakeItem sets the size by the name "size", so the name given here has to stay the same as in
  // the other item classes.
  template <class V>
  void Fields(V& v) {
    v("size", size);
  }

 private:
  Vector3 size{1, 1, 1};
};

// Of class BlankBook by derivation.
class ThickBlankBook final : public BlankBook {};

// Turns draw k into (k mod 31) - 15 degrees. It refuses to draw a millionth time, so that a stack
// drawing one turn per slot of a huge capacity fails at once instead of filling the memory.
class PatternedRandom final : public RandomSource {
 public:
  // The source is installed for the lifetime of this object, so it has to be constructed before
  // the stack whose turns it should supply.
  PatternedRandom() { Random::SetSource(this); }
  ~PatternedRandom() override { Random::SetSource(nullptr); }
  // A copy's destructor would uninstall the source while the first object was still in use.
  PatternedRandom(const PatternedRandom&) = delete;
  PatternedRandom& operator=(const PatternedRandom&) = delete;

  // The requested range is ignored: draws 0, 1 and 2 give -15, -14 and -13, and draw 31 starts
  // again at -15. The result depends only on how many draws came before.
  float Range(float, float) override {
    if (draws == kBudget) throw std::length_error("more than a million turns drawn");
    return static_cast<float>(draws++ % 31 - 15);
  }
  int Range(int min, int) override { return min; }

  // 1,048,576 draws, far below the smaller huge capacity of 16,777,216 used below, so one draw per
  // slot would run into the limit.
  static constexpr int kBudget = 1 << 20;
  int draws = 0;
};

// Tests name just the fields they change, through designated initializers, which must follow the
// declaration order here. The defaults give nine slots per layer, so 20 items fill two layers and
// two slots of a third.
struct StackData {
  std::vector<ItemType> kinds{ItemType::BlankBook, ItemType::PrintedBook, ItemType::Money};
  int maxCount = 20;
  int maxXStack = 3;
  int maxZStack = 3;
  bool randomizeY = false;
  Vector3 spacing{};
  Vector3 origin{};
  // When false, initialTransform stays unset and the stack has no slot 0 to lay items out from.
  bool withOrigin = true;
};

class BagTest : public SceneTest {
 protected:
  void SetUp() override {
    RegisterGameComponents();
    Frames(1);  // stacks work inside a running game
  }
  // One test changes this static value; restoring it here works even when that test stops early at
  // a failed assertion.
  void TearDown() override { PlayerTiming::TimeToCarry = 0.1f; }

  // A stack as the scene loads it: fields set before its creation callback.
  Bag& MakeBag(const StackData& data = {}) {
    scene.BeginBatch();
    SceneObject& object = scene.CreateObject("stack");
    SceneObject& slot0 = scene.CreateObject("slot 0", &object.GetTransform());
    // The slot object is a child of the stack, as held items are, so the origin and the items'
    // local positions are in the same space and can be compared directly.
    slot0.GetTransform().SetLocalPosition(data.origin);
    Bag& bag = object.AddComponent<Bag>();
    if (data.withOrigin) bag.initialTransform = slot0.GetTransform();
    bag.maxCount = data.maxCount;
    bag.maxXStack = data.maxXStack;
    bag.maxZStack = data.maxZStack;
    SetField(bag, "itemTypes", data.kinds);
    SetField(bag, "randomizeY", data.randomizeY);
    SetField(bag, "itemSpacing", data.spacing);
    scene.EndBatch();
    return bag;
  }

  // Items start at x = 50, far from the slots used here, so one that was never moved is easy to
  // tell. With the default size of 1 and no spacing, a local position reads directly as slot
  // indices.
  template <class T = BlankBook>
  T& MakeItem(Vector3 size = {1, 1, 1}) {
    SceneObject& object = scene.CreateObject("item " + std::to_string(++made_));
    object.GetTransform().SetPosition({50, 0, 0});
    T& item = object.AddComponent<T>();
    SetField(item, "size", size);
    return item;
  }

  // Adds and lets every animation land.
  template <class T = BlankBook>
  std::vector<T*> Fill(Bag& bag, int n, Vector3 size = {1, 1, 1}) {
    // All n items are returned, including any the stack refused, because the result of each add is
    // dropped. They are added within one frame and settle together.
    std::vector<T*> items;
    for (int i = 0; i < n; ++i) {
      T& item = MakeItem<T>(size);
      bag.TryAddItem(item).Forget();
      items.push_back(&item);
    }
    Settle();
    return items;
  }

  // Ten frames of 16,667 us are about 0.167 s, enough for the default carry time of 0.1 s but not
  // for 0.25 s; a test with a longer carry must count its own frames.
  void Settle() { Frames(10); }  // well past TimeToCarry

  static Vector3 At(const GrabbableItem& item) { return item.GetTransform().LocalPosition(); }
  static Quaternion TurnOf(const GrabbableItem& item) { return item.GetTransform().LocalRotation(); }
  // Looks only at the parent. A popped item can keep its parent until the next holder takes it, so
  // after a pop the count tells whether it has left.
  static bool HeldBy(const GrabbableItem& item, const Bag& bag) {
    return item.GetTransform().Parent() == &bag.GetTransform();
  }

 private:
  int made_ = 0;
};

// With a 3 by 3 grid, item i has zi = i % 3, xi = (i / 3) % 3 and yi = i / 9. Item 19 therefore
// gets yi = 2, xi = 0, zi = 1, which is y = 2 + 0.30 + 0.02 = 2.32 and z = 3 + 0.75 + 0.25 = 4.
TEST_F(BagTest, LaysSlotsOutAlongZThenXThenOneLayerUpStepByItemSizeAndSpacing) {
  const Vector3 s{0.75f, 0.15f, 0.75f};
  const Vector3 g{0.05f, 0.01f, 0.25f};
  const Vector3 o{1, 2, 3};
  Bag& bag = MakeBag({.spacing = g, .origin = o});
  const std::vector<BlankBook*> items = Fill(bag, 20, s);

  struct Row {
    int i, xi, yi, zi;
  };
  const Row rows[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {2, 0, 0, 2}, {3, 1, 0, 0},
                      {8, 2, 0, 2}, {9, 0, 1, 0},  // the 10th item opens the second layer
                      {19, 0, 2, 1}};
  for (const Row& r : rows) {
    // Size and spacing are multiplied by the index separately and the origin is added last;
    // grouping the terms otherwise could round differently in float.
    const Vector3 expected{o.x + (r.xi * s.x + r.xi * g.x), o.y + (r.yi * s.y + r.yi * g.y),
                           o.z + (r.zi * s.z + r.zi * g.z)};
    EXPECT_EQ(At(*items[r.i]), expected) << "item " << r.i;
    EXPECT_TRUE(HeldBy(*items[r.i], bag)) << "item " << r.i;
  }
  EXPECT_EQ(At(*items[9]), Vector3(1, 2.16f, 3)) << "one item height plus the vertical spacing above slot 0";
  EXPECT_EQ(bag.Count(), 20);
  EXPECT_FALSE(bag.CanAddItem());
}

TEST_F(BagTest, RefusesAnUnacceptedKindOrAFullStackAndLeavesTheItemUntouched) {
  struct Case {
    const char* name;
    std::vector<ItemType> kinds;
    int maxCount;
    int held;
    bool taken;
  };
  const Case cases[] = {
      {"no accepted kinds", {}, 20, 0, false},
      {"kind not accepted, room left", {ItemType::PrintedBook, ItemType::Money}, 20, 0, false},
      {"kind not accepted, full", {ItemType::PrintedBook}, 0, 0, false},
      {"accepted, full", {ItemType::BlankBook}, 2, 2, false},
      {"accepted, capacity 0", {ItemType::BlankBook}, 0, 0, false},
      {"accepted, room left", {ItemType::BlankBook}, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bag& bag = MakeBag({.kinds = c.kinds, .maxCount = c.maxCount});
    // Fill adds blank books, so a row may ask for held items only if its kinds include BlankBook.
    Fill(bag, c.held);
    // CanAddItem answers for room alone. In the second row it is true with 0 of 20 held, yet the
    // add is refused because of the kind.
    EXPECT_EQ(bag.CanAddItem(), c.held < c.maxCount);
    BlankBook& offered = MakeItem();
    Task<bool> added = bag.TryAddItem(offered);
    EXPECT_EQ(added.IsCompleted(), !c.taken) << "a refusal is answered at once";
    // Waiting also in the refused cases would reveal a refused item that started to move later.
    Settle();
    ASSERT_TRUE(added.IsCompleted());
    EXPECT_EQ(added.Result(), c.taken);
    EXPECT_EQ(bag.Count(), c.held + (c.taken ? 1 : 0));
    EXPECT_EQ(HeldBy(offered, bag), c.taken);
    if (!c.taken) {
      EXPECT_EQ(offered.GetTransform().Position(), Vector3(50, 0, 0));
    }
  }
}

TEST_F(BagTest, TryAddItemReparentsAtOnceAndFinishesTrueWhenTheCarryTimeHasPassed) {
  struct Case {
    float carry;
    int framesToLand;  // of 16 667 us each
  };
  // Six frames make 100,002 us, just past 0.1 s, while five make 83,335 us. Likewise 15 frames
  // make 250,005 us and 14 only 233,338 us, so the frame before landing must still find the task
  // open.
  for (const Case c : {Case{0.1f, 6}, Case{0.25f, 15}}) {
    SCOPED_TRACE(c.carry);
    PlayerTiming::TimeToCarry = c.carry;  // read at every re-layout
    Bag& bag = MakeBag({.origin = {0, 1, 0}});
    // Moving the stack off the world origin separates the kept world position (50, 0, 0) from the
    // local landing position (0, 1, 0).
    bag.GetTransform().SetPosition({10, 0, 0});
    BlankBook& item = MakeItem();

    Task<bool> added = bag.TryAddItem(item);
    EXPECT_EQ(bag.Count(), 1);
    EXPECT_TRUE(HeldBy(item, bag));
    EXPECT_EQ(item.GetTransform().Position(), Vector3(50, 0, 0)) << "the world pose is kept";

    Frames(c.framesToLand - 1);
    EXPECT_FALSE(added.IsCompleted());
    Frames(1);
    ASSERT_TRUE(added.IsCompleted());
    EXPECT_TRUE(added.Result());
    EXPECT_EQ(At(item), Vector3(0, 1, 0));
  }
}

TEST_F(BagTest, PopsThatFindNothingGiveNothingAndAFinishedTask) {
  Bag& empty = MakeBag();
  Bag& books = MakeBag();
  Fill(books, 2);
  auto check = [](PopResult<GrabbableItem> pop, const char* what) {
    EXPECT_FALSE(pop.found) << what;
    EXPECT_FALSE(pop.item.IsSet()) << what;
    EXPECT_TRUE(pop.task.IsCompleted()) << what;
  };
  check(empty.TryPopItem(), "any kind from an empty stack");
  check(empty.TryPopItem(ItemType::Money), "a kind from an empty stack");
  check(books.TryPopItem(ItemType::PrintedBook), "a kind the stack does not hold");
  // The pop by class returns its own result type, so it cannot go through the lambda above.
  PopResult<PrintedBook> byClass = books.TryPopItem<PrintedBook>();
  EXPECT_FALSE(byClass.found);
  EXPECT_TRUE(byClass.task.IsCompleted());
  EXPECT_EQ(books.Count(), 2);
}

TEST_F(BagTest, PoppingTheOnlyItemGivesItWithAFinishedRelayoutAndKeepsItsPose) {
  Bag& bag = MakeBag({.origin = {0, 0, 2}});
  BlankBook& only = *Fill(bag, 1).front();
  // No item is left to move, so there is no animation to wait for and the task is already
  // complete.
  auto [found, item, relayout] = bag.TryPopItem(ItemType::BlankBook);
  EXPECT_TRUE(found);
  EXPECT_EQ(item.TryGet(), &only);
  EXPECT_TRUE(relayout.IsCompleted());
  EXPECT_EQ(bag.Count(), 0);
  Settle();
  EXPECT_TRUE(HeldBy(only, bag)) << "the next holder re-parents it";
  EXPECT_EQ(At(only), Vector3(0, 0, 2));
}

TEST_F(BagTest, PopByKindTakesTheTopmostOfThatKindAndTheItemsAboveMoveDownIntoTheirNewSlotsTurn) {
  ScriptedRandom random;
  // Queued before MakeBag, since all 20 turns are drawn when the stack is created.
  for (int slot = 0; slot < 20; ++slot) random.QueueFloat(static_cast<float>(slot - 10));  // slot i turns i - 10
  Bag& bag = MakeBag({.randomizeY = true});
  BlankBook& b0 = MakeItem();
  PrintedBook& p1 = MakeItem<PrintedBook>();
  BlankBook& b2 = MakeItem();
  PrintedBook& p3 = MakeItem<PrintedBook>();
  BlankBook& b4 = MakeItem();
  for (GrabbableItem* item : std::vector<GrabbableItem*>{&b0, &p1, &b2, &p3, &b4}) bag.TryAddItem(*item).Forget();
  Settle();
  EXPECT_EQ(TurnOf(b4), Quaternion::Euler(0, -6, 0));

  // From the bottom the stack is b0, p1, b2, p3, b4. The search from the top passes b4 and takes
  // p3, so b4 drops from slot 4 to slot 3 and its turn changes from -6 to -7, while p1 stays in
  // slot 1 with -9.
  PopResult<> printed = bag.TryPopItem(ItemType::PrintedBook);
  ASSERT_TRUE(printed.found);
  EXPECT_EQ(printed.item.TryGet(), &p3);
  EXPECT_FALSE(printed.task.IsCompleted());
  Settle();
  EXPECT_TRUE(printed.task.IsCompleted());
  EXPECT_EQ(At(b4), Vector3(1, 0, 0)) << "slot 3";
  EXPECT_EQ(TurnOf(b4), Quaternion::Euler(0, -7, 0)) << "slot 3's turn";
  EXPECT_EQ(At(p1), Vector3(0, 0, 1));
  EXPECT_EQ(TurnOf(p1), Quaternion::Euler(0, -9, 0));

  PopResult<> top = bag.TryPopItem();
  EXPECT_EQ(top.item.TryGet(), &b4);
  EXPECT_EQ(bag.Count(), 3);
  // Still exactly the 20 draws from creation: turns belong to slots, and neither adding nor
  // popping draws new ones.
  EXPECT_EQ(random.floatCalls, (std::vector<std::pair<float, float>>(20, {-15.0f, 15.0f})));
}

TEST_F(BagTest, RefreshSizeDrawsOneTurnPerSlotAndTheNewTurnsShowOnlyAtTheNextRelayout) {
  ScriptedRandom random;
  for (float turn : {5.0f, -15.0f, 15.0f}) random.QueueFloat(turn);
  Bag& bag = MakeBag({.maxCount = 3, .randomizeY = true});
  EXPECT_EQ(random.floatCalls.size(), 3u) << "drawn when the stack is created";
  BlankBook& a = MakeItem();
  BlankBook& b = MakeItem();
  bag.TryAddItem(a).Forget();
  bag.TryAddItem(b).Forget();
  Settle();
  EXPECT_EQ(TurnOf(a), Quaternion::Euler(0, 5, 0));
  EXPECT_EQ(TurnOf(b), Quaternion::Euler(0, -15, 0));

  // One value for each of the four slots after the resize. The old slots are drawn again too,
  // which makes 3 + 4 = 7 draws in total; the 4 belongs to the last slot, which stays empty here.
  for (float turn : {1.0f, 2.0f, 3.0f, 4.0f}) random.QueueFloat(turn);
  bag.maxCount = 4;
  bag.RefreshSize();
  Settle();
  EXPECT_EQ(TurnOf(a), Quaternion::Euler(0, 5, 0)) << "nothing moves until the next add or pop";
  EXPECT_TRUE(bag.CanAddItem());

  BlankBook& c = MakeItem();
  // An add lays out the whole stack, not just the new item, so a goes from 5 to 1 and b from -15
  // to 2 here.
  bag.TryAddItem(c).Forget();
  Settle();
  EXPECT_EQ(TurnOf(a), Quaternion::Euler(0, 1, 0));
  EXPECT_EQ(TurnOf(b), Quaternion::Euler(0, 2, 0));
  EXPECT_EQ(TurnOf(c), Quaternion::Euler(0, 3, 0));
  EXPECT_EQ(random.floatCalls.size(), 7u);
  for (const auto& call : random.floatCalls) EXPECT_EQ(call, std::make_pair(-15.0f, 15.0f));
}

TEST_F(BagTest, AStackOfHugeCapacityCarriesAFewItemsExactlyAsAnOrdinaryOneWithoutATurnPerSlot) {
  struct Seen {
    std::vector<Vector3> at;
    std::vector<Quaternion> turns;
    int count;
    bool canAdd;
  };
  auto play = [&](int capacity) {
    // A fresh source restarts the pattern at -15 for each capacity, so the runs can be compared
    // turn by turn.
    PatternedRandom random;
    Bag& bag = MakeBag({.maxCount = capacity, .randomizeY = true});
    BlankBook& b0 = MakeItem();
    PrintedBook& p1 = MakeItem<PrintedBook>();
    BlankBook& b2 = MakeItem();
    BlankBook& b3 = MakeItem();
    for (GrabbableItem* item : std::vector<GrabbableItem*>{&b0, &p1, &b2, &b3}) bag.TryAddItem(*item).Forget();
    Settle();
    // Removing p1 from slot 1 moves b2 to slot 1 and b3 to slot 2. This second layout must find
    // the same turn for a slot again, also at a huge capacity; slot 2 has draw 2, which is -13.
    EXPECT_TRUE(bag.TryPopItem(ItemType::PrintedBook).found);
    Settle();
    Seen seen{{}, {}, bag.Count(), bag.CanAddItem()};
    for (const GrabbableItem* item : std::vector<GrabbableItem*>{&b0, &b2, &b3}) {
      seen.at.push_back(At(*item));
      seen.turns.push_back(TurnOf(*item));
    }
    EXPECT_LT(random.draws, PatternedRandom::kBudget) << "capacity " << capacity;
    return seen;
  };
  const Seen ordinary = play(20);
  EXPECT_EQ(ordinary.turns[2], Quaternion::Euler(0, -13, 0)) << "slot 2's turn";
  // INT_MAX also catches arithmetic that goes beyond the capacity, since adding even one to it
  // overflows an int.
  for (const int huge : {1 << 24, INT_MAX}) {
    SCOPED_TRACE(huge);
    const Seen seen = play(huge);
    EXPECT_EQ(seen.count, 3);
    EXPECT_TRUE(seen.canAdd);
    EXPECT_EQ(seen.at, ordinary.at);
    EXPECT_EQ(seen.turns, ordinary.turns);
  }
}

TEST_F(BagTest, WithoutRandomTurnsOrWithoutSlotsNothingIsDrawn) {
  ScriptedRandom random;  // fails the test on any draw
  Bag& flat = MakeBag({.randomizeY = false});
  // Turns are switched on here, but a capacity of 0 leaves no slot to draw one for.
  Bag& none = MakeBag({.maxCount = 0, .randomizeY = true});
  for (BlankBook* item : Fill(flat, 4)) EXPECT_EQ(TurnOf(*item), Quaternion::Identity());
  EXPECT_FALSE(none.CanAddItem());
  EXPECT_TRUE(random.floatCalls.empty());
}

TEST_F(BagTest, ClearDestroysEveryHeldItemAndEmptiesTheStackAtOnce) {
  Bag& bag = MakeBag();
  bag.Clear();  // an empty stack: nothing happens
  // Refs can still be asked whether their item is alive after the destruction, when raw pointers
  // would dangle.
  std::vector<Ref<BlankBook>> items;
  for (BlankBook* item : Fill(bag, 3)) items.emplace_back(item);

  bag.Clear();
  EXPECT_EQ(bag.Count(), 0);
  // Clear empties the count at once but only requests the destruction, so the items can still be
  // reached until the next frame has run.
  for (const auto& item : items) EXPECT_TRUE(item->Object().IsDestroyRequested());
  Frames(1);
  for (const auto& item : items) EXPECT_FALSE(item.IsAlive());

  Task<bool> again = bag.TryAddItem(MakeItem());
  Settle();
  EXPECT_TRUE(again.Result());
  EXPECT_EQ(bag.Count(), 1);
}

TEST_F(BagTest, GetCountAndTypedPopSelectByClassNotByKind) {
  Bag& bag = MakeBag();
  Money& note = MakeItem<Money>();
  ThickBlankBook& thick = MakeItem<ThickBlankBook>();
  Voucher& voucher = MakeItem<Voucher>();
  BlankBook& blank = MakeItem<BlankBook>();
  // From bottom to top: note, thick, voucher, blank. The pops below rely on this order: Money by
  // class passes three items to reach note, BlankBook takes blank before thick, and kind Money
  // then finds voucher, leaving only thick.
  for (GrabbableItem* item : std::vector<GrabbableItem*>{&note, &thick, &voucher, &blank}) bag.TryAddItem(*item).Forget();

  EXPECT_EQ(bag.GetCount<Money>(), 1) << "the voucher is of kind Money but not a Money";
  EXPECT_EQ(bag.GetCount<BlankBook>(), 2) << "a derived class counts";
  EXPECT_EQ(bag.GetCount<ThickBlankBook>(), 1);
  EXPECT_EQ(bag.GetCount<GrabbableItem>(), 4);

  PopResult<Money> money = bag.TryPopItem<Money>();
  EXPECT_EQ(money.item.TryGet(), &note) << "skips the voucher above it";
  PopResult<BlankBook> book = bag.TryPopItem<BlankBook>();
  EXPECT_EQ(book.item.TryGet(), &blank);
  PopResult<> byKind = bag.TryPopItem(ItemType::Money);
  EXPECT_EQ(byKind.item.TryGet(), &voucher);
  EXPECT_EQ(bag.Count(), 1);
}

TEST_F(BagTest, PopItemTakesAnItemFromAnywhereAndRefusesOneItDoesNotHold) {
  Bag& bag = MakeBag();
  const std::vector<BlankBook*> items = Fill(bag, 3);
  // Items above the gap close it: the third book moves from slot 2 to slot 1, and the task gives
  // true only once that move has ended.
  Task<bool> popped = bag.PopItem(*items[1]);
  EXPECT_EQ(bag.Count(), 2);
  EXPECT_FALSE(popped.IsCompleted());
  Settle();
  EXPECT_TRUE(popped.Result());
  EXPECT_EQ(At(*items[2]), Vector3(0, 0, 1));

  Task<bool> again = bag.PopItem(*items[1]);
  ASSERT_TRUE(again.IsCompleted());
  EXPECT_FALSE(again.Result());
}

TEST_F(BagTest, AHeldItemDestroyedElsewhereDropsOutAndTheRestCloseTheGap) {
  Bag& bag = MakeBag();
  std::vector<BlankBook*> items = Fill(bag, 3);
  // The vector keeps its raw pointer to the destroyed book, so that entry must not be used after
  // the next frame; the same holds for entry 0 further down.
  scene.Destroy(items[1]->Object());
  Frames(1);
  EXPECT_EQ(bag.Count(), 2);
  EXPECT_EQ(bag.GetCount<BlankBook>(), 2);

  // Destroyed while its own re-layout runs: the waiting add still ends.
  BlankBook& late = MakeItem();
  Task<bool> added = bag.TryAddItem(late);
  scene.Destroy(items[0]->Object());
  Settle();
  ASSERT_TRUE(added.IsCompleted());
  EXPECT_TRUE(added.Result());
  EXPECT_EQ(bag.Count(), 2);

  // With late gone, items[2] is the only book left, so this layout must bring it from its first
  // place at z = 2 to slot 0.
  PopResult<> top = bag.TryPopItem();
  EXPECT_EQ(top.item.TryGet(), &late);
  Settle();
  EXPECT_EQ(At(*items[2]), Vector3(0, 0, 0)) << "moved down to slot 0 over the two gaps";
  bag.Clear();
  EXPECT_EQ(bag.Count(), 0);
}

TEST_F(BagTest, AStackWithoutSlotZeroRefusesLoudlyAndStaysUnchanged) {
  Bag& bag = MakeBag({.withOrigin = false});
  BlankBook& item = MakeItem();
  // The message is checked as well as the type: it has to name both the unset field and the
  // object, which MakeBag calls "stack". FAIL ends the test if nothing is thrown.
  try {
    bag.TryAddItem(item).Forget();
    FAIL() << "expected MissingReferenceError";
  } catch (const MissingReferenceError& e) {
    EXPECT_NE(std::string(e.what()).find("initialTransform"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("'stack'"), std::string::npos) << e.what();
  }
  EXPECT_EQ(bag.Count(), 0);
  EXPECT_FALSE(HeldBy(item, bag));
}

TEST_F(BagTest, AGridNarrowerThanOneSlotStacksStraightUpInsteadOfDividingByZero) {
  // Widths of 0 act like 1, giving one slot per layer, so the third item sits two item heights up
  // at y = 2.
  Bag& bag = MakeBag({.maxXStack = 0, .maxZStack = 0});
  const std::vector<BlankBook*> items = Fill(bag, 3);
  EXPECT_EQ(At(*items[2]), Vector3(0, 2, 0));
}

}  // namespace
