/*
 * Exercises the static map that groups shelves by item kind. A manager seeds the map with an empty
 * printed-book list, each shelf files itself under its own kind when it starts, and a further
 * manager throws the old lists away. Because the map is static and not tied to a scene, both tests
 * add a manager before they create a shelf.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/GameComponents.h"
#include "game/zones/BookShelf.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

class BookShelfTest : public SceneTest {
 protected:
  void SetUp() override { RegisterGameComponents(); }

  // A shelf as the scene loads it; `kind` left out keeps the default.
  BookShelf& Shelf(const char* name, const ItemType* kind = nullptr, SceneObject* parent = nullptr) {
    BookShelf& shelf = scene.CreateObject(name, parent ? &parent->GetTransform() : nullptr).AddComponent<BookShelf>();
    if (kind) shelf.type = *kind;
    return shelf;
  }
  static std::vector<BookShelf*> Listed(ItemType kind) {
    std::vector<BookShelf*> out;
    // at() throws for a kind that has no list, so an empty result here means the list exists and
    // holds nothing.
    for (const auto& shelf : BookShelfManager::BookShelves.at(kind)) out.push_back(shelf.TryGet());
    return out;
  }
};

TEST_F(BookShelfTest, TheManagerStartsAnEmptyPrintedBookListAndShelvesJoinTheirKindInStartOrder) {
  scene.CreateObject("shelves").AddComponent<BookShelfManager>();
  EXPECT_EQ(BookShelfManager::BookShelves.size(), 1u);
  EXPECT_TRUE(Listed(ItemType::PrintedBook).empty()) << "no shelf has started";

  const ItemType blank = ItemType::BlankBook;
  SceneObject& locked = scene.CreateObject("locked");
  // The shelf "later" hangs under this inactive object, which keeps it from starting until the
  // parent is activated.
  locked.SetActive(false);
  BookShelf& first = Shelf("first");
  BookShelf& blankShelf = Shelf("blank", &blank);
  BookShelf& second = Shelf("second");
  BookShelf& later = Shelf("later", nullptr, &locked);
  EXPECT_TRUE(Listed(ItemType::PrintedBook).empty()) << "shelves join before their first frame, not at creation";
  Frames(1);
  EXPECT_EQ(Listed(ItemType::PrintedBook), (std::vector<BookShelf*>{&first, &second}));
  EXPECT_EQ(Listed(ItemType::BlankBook), (std::vector<BookShelf*>{&blankShelf}));
  EXPECT_EQ(BookShelfManager::BookShelves.count(ItemType::Money), 0u);

  locked.SetActive(true);  // unlocked in mid-game
  Frames(1);
  EXPECT_EQ(Listed(ItemType::PrintedBook), (std::vector<BookShelf*>{&first, &second, &later}));
  locked.SetActive(false);
  Frames(2);
  EXPECT_EQ(Listed(ItemType::PrintedBook).size(), 3u) << "a shelf never leaves, and never joins twice";
}

TEST_F(BookShelfTest, AnotherManagerReplacesTheRegistryAndTheShelvesListedBeforeAreGone) {
  scene.CreateObject("shelves").AddComponent<BookShelfManager>();
  Shelf("old");
  Frames(1);
  // Proves the list was filled, so that finding it empty below shows a replacement.
  ASSERT_EQ(Listed(ItemType::PrintedBook).size(), 1u);
  // Adding the component is enough to replace the map; no frame runs before the check.
  scene.CreateObject("shelves again").AddComponent<BookShelfManager>();
  EXPECT_TRUE(Listed(ItemType::PrintedBook).empty());
  EXPECT_EQ(BookShelfManager::BookShelves.size(), 1u);
}

}  // namespace
