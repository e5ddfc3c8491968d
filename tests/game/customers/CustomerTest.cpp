#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/navigation/WalkableSurface.h"
#include "game/customers/ShopFixture.h"
#include "utility/core/ScriptedRandom.h"

using namespace engine;

namespace {

// sqrt(0.5) in single precision: 0.5² + this² is exactly 0.75 in float arithmetic.
const float EdgeZ = std::sqrt(0.5f);

struct Arrival {
  const char* name;
  Vector3 cashPoint;  // the customer stands at the origin
  bool arrives;
};

class CustomerArrivalTest : public ShopTest, public ::testing::WithParamInterface<Arrival> {};

}  // namespace

TEST_P(CustomerArrivalTest, ArrivalIsJudgedFromAboveWithinTheRadiusAndNeverBeforeTheFirstPoll) {
  BuildCounter();  // nobody serves: the queue only records who arrived
  // The customer stays at the origin because this scene has no walkable surface, so this position
  // alone decides the distance.
  cashPoint->SetPosition(GetParam().cashPoint);
  Customer& customer = CustomerAt({0, 0, 0});
  customer.Init({});  // no wishes: straight to the cash point
  Frames(29);         // 483 ms
  EXPECT_EQ(cashier->GetQueueCount(), 0);
  Frames(1);  // 500 ms: the first poll
  EXPECT_EQ(cashier->GetQueueCount(), GetParam().arrives ? 1 : 0);
  // Later polls must neither queue an arrived customer twice nor let the one just outside the
  // radius in.
  RunUntil(3.0);
  EXPECT_EQ(cashier->GetQueueCount(), GetParam().arrives ? 1 : 0);
}

// The squared distance on the radius is 0.25 + 0.5 = 0.75, which still counts as arrived; one
// float step further out does not. Three units of height make no difference.
INSTANTIATE_TEST_SUITE_P(
    Go, CustomerArrivalTest,
    ::testing::Values(Arrival{"ExactlyOnTheRadius", {0.5f, 0, EdgeZ}, true},
                      Arrival{"JustOutsideTheRadius", {0.5f, 0, std::nextafter(EdgeZ, 1.0f)}, false},
                      Arrival{"StraightAbove", {0, 3, 0}, true}, Arrival{"StraightBelow", {0, -3, 0}, true},
                      Arrival{"AlreadyThere", {0, 0, 0}, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });


namespace {

struct Start {
  const char* name;
  float x;  // the customer's start on the X axis; the first check compares with the origin
  bool run;
};

class CustomerWalkTest : public ShopTest, public ::testing::WithParamInterface<Start> {};

}  // namespace

TEST_P(CustomerWalkTest, RunIsSetOnlyForMoreThanPointTwoUnitsPerCheck) {
  Customer& customer = CustomerAt({GetParam().x, 0, 0});
  Animator& animator = *customer.GetComponent<Animator>();
  // The checks come 250 ms apart from the first frame (1/60 s): at frames 16, 31, ...
  Frames(15);
  EXPECT_FALSE(animator.GetBool("Run")) << "no check yet";
  Frames(1);
  EXPECT_EQ(animator.GetBool("Run"), GetParam().run);
  customer.GetTransform().SetPosition({GetParam().x, 0.21f, 0});  // moved straight up
  Frames(14);
  EXPECT_EQ(animator.GetBool("Run"), GetParam().run) << "the second check is still to come";
  Frames(1);
  EXPECT_TRUE(animator.GetBool("Run")) << "the height counts too";
  Frames(15);
  EXPECT_FALSE(animator.GetBool("Run")) << "standing still since";
}

INSTANTIATE_TEST_SUITE_P(Walk, CustomerWalkTest,
                         ::testing::Values(Start{"ExactlyPointTwo", 0.2f, false}, Start{"JustMore", 0.21f, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

namespace {

// What a player sees of one customer, frame by frame.
struct Sample {
  double at;  // seconds of game time
  Vector3 position;
  bool run;
  int chips;
  int queued;  // the cashier's queue count
};

class Timeline {
 public:
  void Add(Sample sample) { samples_.push_back(sample); }
  /// The first sample at or after `seconds`.
  const Sample& At(double seconds) const {
    for (const Sample& s : samples_)
      if (s.at >= seconds - 1e-6) return s;
    ADD_FAILURE() << "nothing recorded at " << seconds << " s";
    return samples_.back();
  }
  /// When `holds` first held, or -1.
  template <class F>
  double First(F holds) const {
    for (const Sample& s : samples_)
      if (holds(s)) return s.at;
    return -1;
  }
  const std::vector<Sample>& All() const { return samples_; }

 private:
  std::vector<Sample> samples_;
};

float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct Stack {
  const char* name;
  ItemType accepts;
  int carried;      // books on the customer's stack once it has taken its book
  double queuedAt;  // the arrival poll at the cash point: the book's re-layout delays the road
};

class CustomerRoadTest : public ShopTest, public ::testing::WithParamInterface<Stack> {};
class CustomerTest : public ShopTest {};

}  // namespace

// One wish, the shop laid out as a square of 12 units: entrance (-6, -6), shelf (6, -6), cash
// point (6, 6), exit (-6, 6); the clerk serves. The times are those of the rules: a 300 ms wait,
// arrival polls every 500 ms, serving ticks every 1.2 s, 0.1 s per stack re-layout.
TEST_P(CustomerRoadTest, ACustomerShopsQueuesIsServedAndLeavesThroughTheExitAtItsPace) {
  BuildFloor();
  BuildCounter({.clerkPrice = 0});
  cashPoint->SetPosition({6, 0, 6});
  enter->SetPosition({-6, 0, -6});
  exit->SetPosition({-6, 0, 6});
  BookShelf& shelf = MakeShelf("shelf", ItemType::PrintedBook, 1, ItemType::PrintedBook, {6, 0, -6});
  Customer& customer = CustomerAt(enter->Position(), {GetParam().accepts});
  Ref<SceneObject> body(customer.Object());
  Animator& animator = *customer.GetComponent<Animator>();
  NavAgent& agent = *customer.GetComponent<NavAgent>();
  customer.Init({ItemType::PrintedBook});

  Timeline road;
  double goneAt = -1;
  bool stoppedWhileQueued = true;
  while (Now() < 14.0) {
    scene.Step(Scene::kHeadlessFrameDelta);
    if (!body.IsAlive()) {
      goneAt = Now();
      break;
    }
    road.Add({Now(), body->GetTransform().Position(), animator.GetBool("Run"), animator.GetInteger("ChipCount"),
              cashier->GetQueueCount()});
    if (cashier->GetQueueCount() == 1) stoppedWhileQueued = stoppedWhileQueued && agent.Speed() == 0;
  }
  const Vector3 start = enter->Position();

  // It stands for its first 300 ms, then walks to the shelf at 3 units per second.
  EXPECT_LT(Horizontal(road.At(0.30).position, start), 1e-4f);
  EXPECT_GT(Horizontal(road.At(0.40).position, start), 0.02f);
  EXPECT_NEAR(road.At(3.0).position.x - road.At(1.0).position.x, 6.0f, 0.05f);
  EXPECT_EQ(shelf.bag->Count(), 0);

  // To the cash point at 4.2; it joins the queue at the first poll that finds it within reach,
  // and stands where that poll found it, short of the cash point, with its agent stopped.
  EXPECT_NEAR(road.At(6.5).position.z - road.At(5.5).position.z, 4.2f, 0.05f);
  const double queued = road.First([](const Sample& s) { return s.queued == 1; });
  EXPECT_NEAR(queued, GetParam().queuedAt, 0.02);
  const Vector3 standing = road.At(queued).position;
  EXPECT_LE(Horizontal(standing, cashPoint->Position()), 0.87f);
  EXPECT_GT(Horizontal(standing, cashPoint->Position()), 0.87f - 0.5f * 4.2f * 0.5f)
      << "found within reach at this poll, not at the one before";
  EXPECT_GT(Horizontal(standing, cashPoint->Position()), 0.2f) << "stopped where the poll found it";
  EXPECT_LT(Horizontal(road.At(8.45).position, standing), 1e-4f);
  EXPECT_TRUE(stoppedWhileQueued);

  // "Run": the first check (250 ms after the first frame) compares with the world origin; after
  // that it tells whether the customer moved more than 0.2 units since the previous check.
  EXPECT_FALSE(road.At(0.25).run);
  EXPECT_TRUE(road.At(0.27).run);
  for (double t : {1.0, 3.0, 6.0, 10.0}) EXPECT_TRUE(road.At(t).run) << "walking at " << t << " s";
  for (double t : {8.0, 8.4}) EXPECT_FALSE(road.At(t).run) << "standing in the queue at " << t << " s";

  // Served at the 8.4 s tick (one note, 0.1 s), it leaves at 4.2 and is gone at the exit's poll.
  EXPECT_NEAR(road.First([&](const Sample& s) { return s.at > queued && s.queued == 0; }), 8.5, 0.02);
  EXPECT_NEAR(road.At(10.0).position.x - road.At(11.0).position.x, 4.2f, 0.05f);
  EXPECT_NEAR(goneAt, 11.5, 0.02);
  const Vector3 last = road.All().back().position;
  EXPECT_LE(Horizontal(last, exit->Position()), 0.87f);

  int mostCarried = 0;
  for (const Sample& s : road.All()) mostCarried = std::max(mostCarried, s.chips);
  EXPECT_EQ(mostCarried, GetParam().carried);
  EXPECT_EQ(pile->moneyBag->Count(), 1) << "paid for its one wish either way";
  EXPECT_EQ(cashier->GetQueueCount(), 0);
  EXPECT_TRUE(scene.FindAll<PrintedBook>().empty()) << "the book leaves with the customer or is destroyed";
}

INSTANTIATE_TEST_SUITE_P(Road, CustomerRoadTest,
                         ::testing::Values(Stack{"CarriesTheBook", ItemType::PrintedBook, 1, 7.40},
                                           Stack{"StackRefusesBooks", ItemType::Money, 0, 7.30}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CustomerTest, ACustomerWaitsInPlaceForStockAndRetriesAShelfEmptiedBeforeItArrives) {
  BuildFloor();
  BuildCounter();  // nobody serves: the queue only records who arrived
  cashPoint->SetPosition({6, 0, 6});
  const Vector3 start{-6, 0, -6};
  BookShelf& shelf = MakeShelf("shelf", ItemType::PrintedBook, 0, ItemType::PrintedBook, {6, 0, -6});
  Customer& customer = CustomerAt(start);
  Animator& animator = *customer.GetComponent<Animator>();
  const auto position = [&] { return customer.GetTransform().Position(); };
  customer.Init({ItemType::PrintedBook});

  RunUntil(3.05);
  EXPECT_LT(Horizontal(position(), start), 1e-4f) << "no shelf is stocked: it stands where it is";
  EXPECT_FALSE(animator.GetBool("Run"));
  Stock(shelf.bag.Get(), 1, ItemType::PrintedBook);
  RunUntil(3.05 + 0.3 + 2.0 / 60.0);
  EXPECT_GT(Horizontal(position(), start), 0.005f) << "walking at the next try, 300 ms at most after the stock came";

  // Someone else takes the book while it walks: it arrives, finds nothing and waits at the shelf.
  RunUntil(4.0);
  PopResult<> gone = shelf.bag->TryPopItem(ItemType::PrintedBook);
  ASSERT_TRUE(gone.found);
  scene.Destroy(gone.item->Object());
  RunUntil(9.0);
  const Vector3 waiting = position();
  EXPECT_LE(Horizontal(waiting, shelf.sellPoint->Position()), 0.87f);
  EXPECT_EQ(cashier->GetQueueCount(), 0) << "the wish is not served by an empty shelf";
  RunUntil(9.5);
  EXPECT_LT(Horizontal(position(), waiting), 1e-4f);

  // Stocked again: the pick falls on the shelf it stands at, so the book is taken at the first
  // poll after the next try, and then it walks on to the cash point.
  Stock(shelf.bag.Get(), 1, ItemType::PrintedBook);
  while (shelf.bag->Count() == 1 && Now() < 12.0) Frames(1);
  EXPECT_EQ(shelf.bag->Count(), 0);
  EXPECT_GE(Now(), 9.5 + 0.5);
  EXPECT_LE(Now(), 9.5 + 0.3 + 0.5 + 0.05);
  EXPECT_LE(Horizontal(position(), shelf.sellPoint->Position()), 0.87f);
  RunUntil(17.0);
  EXPECT_EQ(cashier->GetQueueCount(), 1);
}

TEST_F(CustomerTest, ACustomerPicksAmongTheStockedShelvesOnly) {
  BuildFloor();
  BuildCounter();
  MakeShelf("north", ItemType::PrintedBook, 1, ItemType::PrintedBook, {0, 0, 8});
  MakeShelf("east, empty", ItemType::PrintedBook, 0, ItemType::PrintedBook, {8, 0, 0});
  MakeShelf("south", ItemType::PrintedBook, 1, ItemType::PrintedBook, {0, 0, -8});
  Customer& customer = CustomerAt({0, 0, 0});
  ScriptedRandom draws;
  draws.QueueInt(1);  // the second of the stocked shelves, in the order they joined
  customer.Init({ItemType::PrintedBook});
  RunUntil(1.5);
  EXPECT_EQ(draws.intCalls, (std::vector<std::pair<int, int>>{{0, 2}}));
  const Vector3 at = customer.GetTransform().Position();
  EXPECT_LT(at.z, -1.0f) << "walking south, at " << at.x << ", " << at.z;
  EXPECT_NEAR(at.x, 0.0f, 0.05f);
}

TEST_F(CustomerTest, TheQueueFollowsTheOrderOfArrivalAtTheCashPoint) {
  BuildFloor();
  BuildCounter();
  cashPoint->SetPosition({0, 0, 6});
  exit->SetPosition({-8, 0, 6});
  Customer& far = CustomerAt({0, 0, -8});   // made first, arrives last
  Customer& near = CustomerAt({1.5f, 0, 6});
  far.Init({});
  near.Init({});
  RunUntil(0.55);
  EXPECT_EQ(cashier->GetQueueCount(), 1) << "the near one is within reach at the first poll";
  RunUntil(5.0);
  ASSERT_EQ(cashier->GetQueueCount(), 2) << "both stand at the single cash point";

  // The character steps up to the counter: each tick releases the head of the queue.
  const Vector3 farQueued = far.GetTransform().Position();
  const Vector3 nearQueued = near.GetTransform().Position();
  MoveCharacter(CounterSpot);
  RunUntil(6.0 + 0.7);  // the 6.0 s tick
  EXPECT_EQ(cashier->GetQueueCount(), 1);
  EXPECT_GT(Horizontal(near.GetTransform().Position(), nearQueued), 0.5f) << "the first to arrive leaves first";
  EXPECT_LT(Horizontal(far.GetTransform().Position(), farQueued), 1e-4f);
  RunUntil(7.2 + 0.7);
  EXPECT_EQ(cashier->GetQueueCount(), 0);
  EXPECT_GT(Horizontal(far.GetTransform().Position(), farQueued), 0.5f);
}
