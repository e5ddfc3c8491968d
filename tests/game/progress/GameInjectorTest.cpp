/*
 * Loads item template registries from lists of pairs and checks which template a kind yields, how
 * a lookup fails, and which registry the static Singleton points at when several exist. A kind
 * without a pair and a kind whose pair has no template fail with different errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Errors.h"
#include "game/GameComponents.h"
#include "game/items/BlankBook.h"
#include "game/items/PrintedBook.h"
#include "game/production/ProductionFixture.h"
#include "game/progress/GameInjector.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

class GameInjectorTest : public SceneTest {
 protected:
  void SetUp() override { RegisterGameComponents(); }
  // The pointer is static, so it is cleared here to keep one test's registry out of the next.
  void TearDown() override { GameInjector::Singleton = nullptr; }

  // The registry as the scene loads it: the pairs set before its creation callback.
  GameInjector& Load(std::vector<std::pair<ItemType, GrabbableItem*>> pairs) {
    // The creation callback waits for EndBatch. Without the batch the registry would build its map
    // before the writer has filled the list.
    scene.BeginBatch();
    GameInjector& injector = scene.CreateObject("injector").AddComponent<GameInjector>();
    production_testing::TemplateListWriter writer(std::move(pairs));
    injector.Fields(writer);
    scene.EndBatch();
    return injector;
  }
};

TEST_F(GameInjectorTest, ALaterPairOfAKindReplacesAnEarlierOneAndAKindWithoutAPairHasNoEntry) {
  GrabbableItem& a = scene.CreateTemplate("a").AddComponent<BlankBook>();
  GrabbableItem& b = scene.CreateTemplate("b").AddComponent<PrintedBook>();
  GrabbableItem& c = scene.CreateTemplate("c").AddComponent<BlankBook>();
  GameInjector& injector = Load({{ItemType::BlankBook, &a}, {ItemType::PrintedBook, &b}, {ItemType::BlankBook, &c}});
  EXPECT_EQ(GameInjector::Singleton, &injector);
  // Three pairs of two kinds leave two entries, and the last blank-book pair wins.
  EXPECT_EQ(injector.ItemTemplates.size(), 2u);
  EXPECT_EQ(&injector.Template(ItemType::BlankBook), &c);
  EXPECT_EQ(&injector.Template(ItemType::PrintedBook), &b);
  // Caught by hand because the message, which must name the kind, is checked as well as the type.
  try {
    injector.Template(ItemType::Money);
    FAIL() << "expected KeyNotFoundError";
  } catch (const KeyNotFoundError& e) {
    EXPECT_NE(std::string(e.what()).find("no item template for Money"), std::string::npos) << e.what();
  }
}

TEST_F(GameInjectorTest, AnEmptyListStillPublishesTheRegistryAndAnEmptyTemplateFailsItsFirstUse) {
  GameInjector& empty = Load({});
  EXPECT_EQ(GameInjector::Singleton, &empty);
  EXPECT_TRUE(empty.ItemTemplates.empty());

  GameInjector& holey = Load({{ItemType::Money, nullptr}});
  EXPECT_EQ(GameInjector::Singleton, &holey) << "the registry created last is published";
  // The entry exists although its template is null, so loading succeeds and the error comes from
  // the lookup.
  ASSERT_EQ(holey.ItemTemplates.count(ItemType::Money), 1u) << "the empty reference is stored";
  EXPECT_THROW(holey.Template(ItemType::Money), MissingReferenceError);

  // The older registry goes first: its removal must leave the newer one published. A frame has to
  // run before the destruction takes effect.
  scene.Destroy(empty.Object());
  Frames(1);
  EXPECT_EQ(GameInjector::Singleton, &holey) << "only the published registry clears it";
  scene.Destroy(holey.Object());
  Frames(1);
  EXPECT_EQ(GameInjector::Singleton, nullptr);
}

}  // namespace
