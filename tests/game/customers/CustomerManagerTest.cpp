#include <gtest/gtest.h>

#include <tuple>

#include "game/customers/ShopFixture.h"
#include "game/zones/UpgradeZone.h"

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
