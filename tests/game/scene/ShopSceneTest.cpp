// The shop scene file as the game ships it: it loads with today's component types, starts the hub
// behind its loading canvas, shows and saves the progress, and its layout holds up — every part
// drawable, every station on the walkable surface and reachable, every camera showing its target.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/CameraSystem.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/VirtualCamera.h"
#include "engine/serialization/EngineComponents.h"
#include "engine/serialization/SceneLoader.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TempFolder.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/items/BlankBook.h"
#include "game/items/Money.h"
#include "game/items/PrintedBook.h"
#include "game/progress/GameSystem.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

const std::string kShopFile = std::string(BOOKSHOP_SOURCE_DIR) + "/assets/scenes/shop.json";

// A fresh scene with the shop loaded and a persistent store of its own in a temporary folder.
class ShopSceneTest : public SceneTest {
 protected:
  engine::testing::TempFolder folder;
  std::optional<PersistentStore> store;
  LogCapture log;
  SceneLoadResult shop;

  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    store.emplace(PersistentStore::Open(folder.Path()));
    Prefs::Use(&*store);
    shop = SceneLoader::LoadFile(scene, kShopFile);
  }
  void TearDown() override { Prefs::Use(nullptr); }

  template <class T>
  T& Part(const std::string& id) {
    T* component = shop.Get(id).GetComponent<T>();
    if (!component) throw KeyNotFoundError("the shop's object \"" + id + "\" has no such component");
    return *component;
  }
  Vector3 Where(const std::string& id) { return shop.Get(id).GetTransform().Position(); }

  std::string ErrorLines() const {
    std::string all;
    for (const std::string& line : log.Texts(LogLevel::Error)) all += line + "\n";
    return all;
  }
};

void CollectRenderers(const SceneObject& object, std::vector<const MeshRenderer*>& out) {
  for (const MeshRenderer* r : object.GetComponents<MeshRenderer>()) out.push_back(r);
  for (const auto& child : object.Children()) CollectRenderers(*child, out);
}

std::string PathOf(const SceneObject& object) {
  return object.Parent() ? PathOf(*object.Parent()) + "/" + object.Name() : object.Name();
}

}  // namespace

TEST_F(ShopSceneTest, StartsBehindTheLoadingCanvasShowsNoMoneyAndSavesAnEmptyStore) {
  GameSystem& hub = Part<GameSystem>("gameSystem");
  SceneObject& loading = shop.Get("loadingCanvas");
  WalkableSurface& surface = Part<WalkableSurface>("walkableSurface");
  EXPECT_EQ(GameSystem::Singleton, &hub);
  EXPECT_TRUE(loading.ActiveSelf());

  Seconds(1.9);
  EXPECT_TRUE(loading.ActiveSelf()) << "the loading canvas covers the first two seconds";
  EXPECT_EQ(Part<Text>("moneyText").GetText(), "$0");
  EXPECT_FALSE(store->Get(GameSystem::SettingsEntry)) << "nothing is saved before the start-up ends";
  Seconds(0.2);
  EXPECT_FALSE(loading.ActiveSelf());
  EXPECT_TRUE(hub.IsRunning());
  Seconds(1.4);  // 3.5 s in all: the first save has come, with the tutorial's first step
  EXPECT_EQ(store->Get(GameSystem::SettingsEntry), std::string("{\"Tutorial\":0}"));
  EXPECT_EQ(Part<Text>("moneyText").GetText(), "$0");
  // Its own first build when it started, then the rebuild the scene data requests at the first poll.
  EXPECT_GE(surface.BuildCount(), 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines();
}

TEST_F(ShopSceneTest, MoneyCollectedAtThePileFliesCoinsOverTheShopToTheLabel) {
  Seconds(2.1);
  GameSystem& hub = Part<GameSystem>("gameSystem");
  SceneObject& canvas = shop.Get("moneyCanvas");
  auto flying = [&] {
    int n = 0;
    for (const auto& child : canvas.Children())
      if (child->Name() == "MoneyIcon" && child->ActiveSelf()) ++n;
    return n;
  };
  hub.AddMoney(25, shop.Get("moneyPile").GetTransform());
  EXPECT_EQ(Part<Text>("moneyText").GetText(), "$25");
  Seconds(0.35);
  EXPECT_EQ(flying(), 3) << "floor(25 / 10) + 1 coins, one every 100 ms";
  Seconds(1.2);
  EXPECT_EQ(flying(), 0) << "each coin is gone once it reaches the label";
  EXPECT_FALSE(shop.Get("moneyIcon").ActiveSelf()) << "the icon template itself stays hidden";
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines();
}

TEST_F(ShopSceneTest, EveryRendererIsDrawableAndTheCharacterIsOnScreen) {
  std::vector<const MeshRenderer*> renderers;
  for (const auto& root : scene.Roots()) CollectRenderers(*root, renderers);
  for (const auto& root : shop.templates) CollectRenderers(root.Get(), renderers);
  ASSERT_GT(renderers.size(), 100u) << "the shop's furniture, books and character are all drawn";
  for (const MeshRenderer* r : renderers) {
    const Vector3 s = r->Size();
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && s.x > 0 && s.y > 0 && s.z > 0)
        << PathOf(r->Object()) << ": size " << s;
  }

  SceneObject& player = shop.Get("player");
  EXPECT_EQ(player.Tag(), "Player");
  EXPECT_NE(player.GetComponent<CapsuleCollider>(), nullptr);
  EXPECT_NE(player.GetComponent<Animator>(), nullptr);

  Frames(1);
  Camera* main = Camera::Main();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(&main->Object(), &shop.Get("mainCamera"));
  EXPECT_EQ(scene.System<CameraSystem>().Live(), &Part<VirtualCamera>("followCam"));
  // The follow camera stands behind and above the character and looks down at it.
  const Vector3 eye = main->GetTransform().Position();
  EXPECT_EQ(eye, player.GetTransform().Position() + Vector3(0, 10, -8));
  const Vector3 head = player.GetTransform().Position() + Vector3{0, 1.4f, 0};
  const Vector3 onScreen = main->WorldToScreenPoint(head);
  EXPECT_GT(onScreen.z, 0);
  EXPECT_NEAR(onScreen.x, main->ViewportWidth() / 2.0f, main->ViewportWidth() * 0.1f);
  EXPECT_NEAR(onScreen.y, main->ViewportHeight() / 2.0f, main->ViewportHeight() * 0.25f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines();
}

TEST_F(ShopSceneTest, EachTutorialCameraFramesItsStationAndThePadsAroundIt) {
  struct Case {
    const char* camera;
    std::vector<const char*> inView;
  };
  const Case cases[] = {
      {"blankBookCam", {"blankBookMachine", "blankBookPile"}},
      {"printerCam", {"printer", "printerInput", "printerOutputPile"}},
      {"firstBookShelfCam", {"bookShelf1", "bookShelf1Stock"}},
      {"cashierCam", {"cashDesk", "cashPoint", "cashierPad", "moneyPile"}},
      {"upgradeCam", {"upgradeZone"}},
  };
  scene.System<CameraSystem>().SetBlendSeconds(0);
  Frames(1);
  for (const Case& c : cases) {
    VirtualCamera& camera = Part<VirtualCamera>(c.camera);
    EXPECT_EQ(camera.Priority(), 5) << c.camera << " waits below the follow camera until the tutorial raises it";
    camera.SetPriority(20);
    Frames(1);
    ASSERT_EQ(scene.System<CameraSystem>().Live(), &camera);
    const Camera& main = *Camera::Main();
    const float w = static_cast<float>(main.ViewportWidth()), h = static_cast<float>(main.ViewportHeight());
    for (const char* id : c.inView) {
      const Vector3 p = main.WorldToScreenPoint(Where(id));
      EXPECT_TRUE(p.z > 0 && p.x > 0.1f * w && p.x < 0.9f * w && p.y > 0.1f * h && p.y < 0.9f * h)
          << c.camera << " shows " << id << " at " << p;
    }
    camera.SetPriority(5);
  }
  Frames(1);
  EXPECT_EQ(scene.System<CameraSystem>().Live(), &Part<VirtualCamera>("followCam"));
}

TEST_F(ShopSceneTest, TheRoadOfABookAndItsCustomerIsWalkable) {
  Frames(1);  // the surface builds when it starts
  const NavMesh* mesh = scene.System<NavigationSystem>().Mesh();
  ASSERT_NE(mesh, nullptr) << ErrorLines();

  // Every spot someone stands on lies on the surface: the character's and the customers' stops.
  const char* spots[] = {"player",      "entrancePoint",   "exitPoint",        "blankBookPile",     "printerInput",
                         "printerOutputPile", "bookShelf1Stock", "bookShelf2Stock", "bookShelf3Stock", "cashPoint",
                         "cashierPad",  "moneyPile",       "upgradeZone"};
  for (const char* id : spots) EXPECT_TRUE(mesh->IsOnMesh(Where(id))) << id << " at " << Where(id);

  // The character's round and the customer's road, leg by leg, without a blocked stretch.
  const std::vector<std::vector<const char*>> roads = {
      {"player", "blankBookPile", "printerInput", "printerOutputPile", "bookShelf1Stock", "bookShelf3Stock",
       "cashierPad", "moneyPile", "upgradeZone"},
      {"entrancePoint", "bookShelf1Stock", "bookShelf2Stock", "bookShelf3Stock", "cashPoint", "exitPoint"},
  };
  for (const auto& road : roads)
    for (std::size_t i = 1; i < road.size(); ++i) {
      const NavPath path = mesh->FindPath(Where(road[i - 1]), Where(road[i]));
      EXPECT_TRUE(path.Found() && !path.partial) << road[i - 1] << " -> " << road[i];
    }
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines();
}

TEST_F(ShopSceneTest, ItemTemplatesCloneIntoItemsOfTheirKindAndSize) {
  Frames(1);
  const Vector3 book{0.75f, 0.15f, 0.75f};
  SceneObject& blank = scene.Clone(shop.Get("blankBookTemplate"));
  ASSERT_NE(blank.GetComponent<BlankBook>(), nullptr);
  EXPECT_EQ(blank.GetComponent<BlankBook>()->Size(), book);

  SceneObject& printed = scene.Clone(shop.Get("printedBookTemplate"));
  ASSERT_NE(printed.GetComponent<PrintedBook>(), nullptr);
  EXPECT_EQ(printed.GetComponent<PrintedBook>()->Size(), book);
  const MeshRenderer* cover = printed.Children().at(0)->GetComponent<MeshRenderer>();
  ASSERT_NE(cover, nullptr);
  EXPECT_NE(cover->Material().color, Part<MeshRenderer>("printedBookCover").Material().color)
      << "a printed book is painted with one of its cover colours; the template stays unpainted";

  SceneObject& note = scene.Clone(shop.Get("moneyTemplate"));
  ASSERT_NE(note.GetComponent<Money>(), nullptr);
  const Vector3 noteSize = note.GetComponent<Money>()->Size();
  EXPECT_TRUE(noteSize.x > 0 && noteSize.y > 0 && noteSize.z > 0) << "notes stack by their size";
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines();
}
