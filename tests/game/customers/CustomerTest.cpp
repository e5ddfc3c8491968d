/*
 * Drives live customers through the shop by stepping the scene clock, and judges them by what
 * other objects record: the cashier's queue, the animator's parameters, the shelf and the money
 * pile. The arrival and walk tests isolate one timed check each, so their run times are chosen to
 * fall just before or after it. The road test then joins the whole trip, from the entrance over
 * shelf and counter to the exit, and ends when the customer's object is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/navigation/WalkableSurface.h"
#include "game/customers/ShopFixture.h"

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
  // The second check falls at about 517 ms, so this reads the result of the first one alone.
  RunUntil(0.3);  // the first check, 250 ms after the first frame
  EXPECT_EQ(animator.GetBool("Run"), GetParam().run);
  RunUntil(0.55);  // standing still since
  EXPECT_FALSE(animator.GetBool("Run"));
}

INSTANTIATE_TEST_SUITE_P(Walk, CustomerWalkTest,
                         ::testing::Values(Start{"ExactlyPointTwo", 0.2f, false}, Start{"JustMore", 0.21f, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

namespace {

struct Stack {
  const char* name;
  ItemType accepts;
  int carried;  // books on the customer's stack once it has taken its book
};

class CustomerRoadTest : public ShopTest, public ::testing::WithParamInterface<Stack> {};

}  // namespace

TEST_P(CustomerRoadTest, ACustomerShopsQueuesIsServedAndLeavesThroughTheExit) {
  scene.BeginBatch();
  SceneObject& floor = scene.CreateObject("floor");
  // With its centre at -0.5 and a height of 1, the floor's top lies at y = 0, level with the
  // points the customer walks to.
  floor.GetTransform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<NavigationMark>().size = {20, 1, 20};
  scene.CreateObject("surface").AddComponent<WalkableSurface>();
  scene.EndBatch();
  // Price 0 marks the clerk as already bought, so the customer is served while the player's
  // character stays away.
  BuildCounter({.clerkPrice = 0});
  cashPoint->SetPosition({6, 0, 6});
  enter->SetPosition({-6, 0, -6});
  exit->SetPosition({-6, 0, 6});
  BookShelf& shelf = MakeShelf("shelf", ItemType::PrintedBook, 1, ItemType::PrintedBook, {6, 0, -6});
  Customer& customer = CustomerAt(enter->Position(), {GetParam().accepts});
  // The reference reports when the object is gone; customer and animator must not be touched after
  // that, hence the check right after each step.
  Ref<SceneObject> body(customer.Object());
  Animator& animator = *customer.GetComponent<Animator>();
  customer.Init({ItemType::PrintedBook});

  bool ran = false, queued = false;
  int mostCarried = 0;
  Vector3 last = enter->Position();
  // The cap is 2400 frames, or 40 s, so a stuck customer fails the test instead of hanging it.
  for (int frame = 0; frame < 60 * 40 && body.IsAlive(); ++frame) {
    scene.Step(Scene::kHeadlessFrameDelta);
    if (!body.IsAlive()) break;
    ran = ran || animator.GetBool("Run");
    queued = queued || cashier->GetQueueCount() == 1;
    mostCarried = std::max(mostCarried, animator.GetInteger("ChipCount"));
    last = body->GetTransform().Position();
  }
  ASSERT_FALSE(body.IsAlive()) << "the customer never left; it stood at " << last.x << ", " << last.z;
  EXPECT_TRUE(ran);
  EXPECT_TRUE(queued);
  EXPECT_EQ(mostCarried, GetParam().carried);
  // The arrival radius is sqrt(0.75), about 0.866, and height is again left out.
  EXPECT_LE(std::hypot(last.x - exit->Position().x, last.z - exit->Position().z), 0.87f);
  EXPECT_EQ(shelf.bag->Count(), 0);
  EXPECT_EQ(pile->moneyBag->Count(), 1) << "paid for its one wish either way";
  EXPECT_EQ(cashier->GetQueueCount(), 0);
  EXPECT_TRUE(scene.FindAll<PrintedBook>().empty()) << "the book leaves with the customer or is destroyed";
}

INSTANTIATE_TEST_SUITE_P(Road, CustomerRoadTest,
                         ::testing::Values(Stack{"CarriesTheBook", ItemType::PrintedBook, 1},
                                           Stack{"StackRefusesBooks", ItemType::Money, 0}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });
