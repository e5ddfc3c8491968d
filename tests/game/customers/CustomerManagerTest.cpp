#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "game/customers/ShopFixture.h"
#include "game/zones/UpgradeZone.h"
#include "utility/core/ScriptedRandom.h"

using namespace engine;

namespace {

class CustomerManagerTest : public ShopTest {
 protected:
  CustomerManager* spawner = nullptr;
  Customer* shopperTemplate = nullptr;

  /// The spawner with one customer template, or none.
  void BuildSpawner(bool withTemplate = true) {
    BuildCounter();
    scene.BeginBatch();
    shopperTemplate = &MakeCustomer(scene.CreateTemplate("shopper"));
    spawner = &scene.CreateObject("spawner").AddComponent<CustomerManager>();
    if (withTemplate) SetField(*spawner, "customerTemplates", std::vector<Component*>{shopperTemplate});
    scene.EndBatch();
  }
};

}  // namespace

TEST_F(CustomerManagerTest, TheLimitIsOneCustomerPerEightShelvedItemsBetweenThreeAndTwenty) {
  // Two printed-book shelves share the count, whatever kind their items are; a blank-book shelf
  // does not count.
  BookShelf& printed = MakeShelf("printed", ItemType::PrintedBook, 0, ItemType::Money);
  BookShelf& more = MakeShelf("more printed", ItemType::PrintedBook, 0, ItemType::Money);
  MakeShelf("blank", ItemType::BlankBook, 40, ItemType::Money);
  Frames(1);  // the shelves join the registry
  for (int books = 0; books <= 170; ++books) {
    if (books > 0) Stock(books % 2 ? printed.bag.Get() : more.bag.Get(), 1, ItemType::Money);
    const int expected = books < 32 ? 3 : books >= 160 ? 20 : books / 8;
    EXPECT_EQ(UpgradeZone::GetCustomerSetting(), std::make_tuple(expected, 4, 6)) << books << " books";
  }
}

TEST_F(CustomerManagerTest, NoCustomerComesWhileEveryPrintedBookShelfIsEmpty) {
  BuildSpawner();
  BookShelf& shelf = MakeShelf("printed", ItemType::PrintedBook, 0, ItemType::Money);
  MakeShelf("blank", ItemType::BlankBook, 5, ItemType::Money);
  RunUntil(19.0);  // the ticks come at about 7.5 s + 2.5 s * k
  EXPECT_EQ(Customers(), 0);
  Stock(shelf.bag.Get(), 1, ItemType::Money);  // stock of any kind counts
  RunUntil(20.1);
  EXPECT_EQ(Customers(), 1);
}

TEST_F(CustomerManagerTest, OneCustomerPerTickFromSevenAndAHalfSecondsUpToTheLimit) {
  BuildSpawner();
  MakeShelf("printed", ItemType::PrintedBook, 1, ItemType::Money);
  // The spawner's first frame is the first frame of the scene, at 1/60 s.
  const double first = 1.0 / 60.0;
  RunUntil(first + 7.45);
  EXPECT_EQ(Customers(), 0);
  RunUntil(first + 7.55);
  ASSERT_EQ(Customers(), 1);
  Customer* newest = scene.FindAll<Customer>().back();
  EXPECT_EQ(newest->GetTransform().Position(), enter->Position());
  RunUntil(first + 9.95);
  EXPECT_EQ(Customers(), 1);
  RunUntil(first + 10.05);
  EXPECT_EQ(Customers(), 2);
  RunUntil(first + 12.55);
  EXPECT_EQ(Customers(), 3);
  RunUntil(first + 20.0);
  EXPECT_EQ(Customers(), 3) << "one book allows three customers";

  // A customer that has gone no longer counts from the next fixed step on.
  scene.Destroy(scene.FindAll<Customer>().front()->Object());
  RunUntil(first + 22.6);
  EXPECT_EQ(Customers(), 3);
}

TEST_F(CustomerManagerTest, AFailedSpawnAttemptEndsSpawningForGood) {
  LogCapture log;
  BuildSpawner(false);
  MakeShelf("printed", ItemType::PrintedBook, 1, ItemType::Money);
  RunUntil(20.0);
  EXPECT_EQ(Customers(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "customerTemplates"), 1);
}

namespace {

class CustomerManagerWishTest : public CustomerManagerTest, public ::testing::WithParamInterface<int> {};

}  // namespace

TEST_P(CustomerManagerWishTest, ANewCustomerStandsUnturnedAtTheEntranceAndWantsFourOrFivePrintedBooks) {
  const int wishes = GetParam();
  BuildSpawner();
  enter->SetPosition({3, 0, 3});
  enter->SetEulerAngles({0, 90, 0});  // not passed on to the customers
  BookShelf& shelf = MakeShelf("printed", ItemType::PrintedBook, 10, ItemType::PrintedBook, enter->Position());
  ScriptedRandom draws;
  draws.QueueInt(0);  // the one template
  draws.QueueInt(wishes);
  for (int pick = 0; pick < 10; ++pick) {
    draws.QueueInt(0);      // the one shelf, at every wish
    draws.QueueFloat(0.0f);  // the turn of each book laid on the customer's stack
  }

  RunUntil(7.6);
  ASSERT_EQ(Customers(), 1);
  scene.Destroy(spawner->Object());  // no second customer
  const Customer& customer = *scene.FindAll<Customer>().front();
  EXPECT_EQ(customer.GetTransform().Position(), enter->Position());
  EXPECT_EQ(customer.GetTransform().Rotation(), Quaternion::Identity());
  ASSERT_GE(draws.intCalls.size(), 2u);
  EXPECT_EQ(draws.intCalls[1], std::make_pair(4, 6)) << "the wish count is drawn from 4 up to 6, 6 excluded";

  // The shelf stands at the entrance: the customer takes one book per wish where it stands.
  RunUntil(15.0);
  EXPECT_EQ(shelf.bag->Count(), 10 - wishes);
  EXPECT_EQ(customer.bag->Count(), wishes);
}

INSTANTIATE_TEST_SUITE_P(Wishes, CustomerManagerWishTest, ::testing::Values(4, 5));
