// The shop scene file as the game ships it: it loads with the game's component types, starts the
// hub behind its loading canvas, shows and saves the progress, its layout holds up — every part
// drawable, every station on the walkable surface and reachable, every camera showing its target —
// and a player steering the character with the joystick runs the whole shop on it: blank books,
// printing, stocking, customers, the counter, the money pile, an upgrade and both purchase areas.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/ScriptedInput.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/CameraSystem.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/rendering/VirtualCamera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialization/EngineComponents.h"
#include "engine/serialization/SceneLoader.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TempFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/customers/Customer.h"
#include "game/items/BlankBook.h"
#include "game/items/Money.h"
#include "game/items/PrintedBook.h"
#include "game/player/Player.h"
#include "game/progress/ActivateOnSettingChange.h"
#include "game/progress/GameSystem.h"
#include "game/zones/BuyUpgradeArea.h"
#include "game/zones/PlayerInteractionPlace.h"
#include "game/zones/ProductMachine.h"
#include "game/zones/BookShelf.h"
#include "game/zones/Cashier.h"
#include "support/FieldSetter.h"
#include "support/SceneFixture.h"
#include "utility/UtilityComponents.h"

using namespace engine;

namespace {

const std::string kShopFile = std::string(BOOKSHOP_SOURCE_DIR) + "/assets/scenes/shop.json";
const std::string kFormatDoc = std::string(BOOKSHOP_SOURCE_DIR) + "/docs/scene-format.md";

// The SDK start-up behaviours belong to the services layer, which builds on the game and is not
// linked into the game's tests. These stand-ins carry their names (and, like them, no fields) so
// the shop file loads here; the services' own tests cover what the real ones do.
class SocialSdkInitializerStandIn final : public Component {};
class AnalyticsInitializerStandIn final : public Component {};

void RegisterShopComponents() {
  RegisterEngineComponents();
  RegisterUtilityComponents();
  RegisterGameComponents();
  ComponentRegistry& registry = ComponentRegistry::Instance();
  if (!registry.Find("SocialSdkInitializer"))
    registry.Register<SocialSdkInitializerStandIn>("SocialSdkInitializer");
  if (!registry.Find("AnalyticsInitializer"))
    registry.Register<AnalyticsInitializerStandIn>("AnalyticsInitializer");
}

// A fresh scene over a persistent store of its own in a temporary folder; Load() brings the shop in.
class ShopSceneTest : public SceneTest {
 protected:
  engine::testing::TempFolder folder;
  std::optional<PersistentStore> store;
  LogCapture log;
  SceneLoadResult shop;
  std::optional<ScriptedInput> finger;

  void SetUp() override {
    RegisterShopComponents();
    Random::Seed(2024);  // the same shop every run, whichever tests ran before
    store.emplace(PersistentStore::Open(folder.Path()));
    Prefs::Use(&*store);
  }
  void TearDown() override {
    finger.reset();
    Prefs::Use(nullptr);
  }

  /// Loads the shop, over `settings` as the saved progress when given.
  void Load(const char* settings = nullptr) {
    if (settings) {
      store->Set(GameSystem::SettingsEntry, settings);
      store->Save();
    }
    shop = SceneLoader::LoadFile(scene, kShopFile);
  }

  template <class T>
  T& Part(const std::string& id) {
    T* component = shop.Get(id).GetComponent<T>();
    if (!component) throw KeyNotFoundError("the shop's object \"" + id + "\" has no such component");
    return *component;
  }
  Vector3 Where(const std::string& id) { return shop.Get(id).GetTransform().Position(); }

  /// Runs frames until `done` holds; false when `seconds` pass first.
  bool Until(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  /// Steers the character like a thumb on the floating joystick: pressed where no button lies,
  /// dragged towards `goal` as seen from above (screen up is world +Z), let go on arrival. False
  /// when the goal is not reached (horizontally) within `seconds`.
  bool WalkTo(Vector3 goal, double seconds = 20) {
    if (!finger) finger.emplace(scene);
    const float radius = Part<Joystick>("joystick").Radius();
    Transform& character = shop.Get("player").GetTransform();
    const Vector2 base{240, 620};
    finger->Press(base);
    Frames(1);
    bool reached = false;
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !reached; ++frame) {
      const Vector3 p = character.Position();
      const float dx = goal.x - p.x, dz = goal.z - p.z;
      const float distance = std::sqrt(dx * dx + dz * dz);
      reached = distance < 0.12f;
      if (reached) break;
      // Full deflection while far, easing off over the last half metre.
      const float push = std::min(1.0f, distance / 0.5f) / distance;
      finger->Move({base.x + dx * push * radius, base.y - dz * push * radius});
      Frames(1);
    }
    finger->Release();
    Frames(1);
    return reached;
  }
  bool WalkTo(const std::string& id) { return WalkTo(Where(id)); }

  void ExpectWalkable(const std::vector<std::string>& shelves, bool areaShown);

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

// A rectangle of the floor plan (world x and z).
struct Footprint {
  float x0, x1, z0, z1;
  bool Holds(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  float GapTo(const Footprint& o) const {
    const float dx = std::max({0.0f, o.x0 - x1, x0 - o.x1}), dz = std::max({0.0f, o.z0 - z1, z0 - o.z1});
    return std::sqrt(dx * dx + dz * dz);
  }
};

// The floor plan of a renderer's box (the shop's pieces stand unturned, or turned by right angles).
Footprint FootprintOf(const MeshRenderer& r) {
  const Transform& t = r.GetTransform();
  const Vector3 size = Vector3::Scale(r.Size(), t.LossyScale());
  const Vector3 x = t.Rotation() * Vector3{size.x / 2, 0, 0}, z = t.Rotation() * Vector3{0, 0, size.z / 2};
  const float hx = std::fabs(x.x) + std::fabs(z.x), hz = std::fabs(x.z) + std::fabs(z.z);
  const Vector3 c = t.Position();
  return {c.x - hx, c.x + hx, c.z - hz, c.z + hz};
}

// Whether the segment from `a` to `b` passes through the axis-aligned box `r` draws.
bool Crosses(const MeshRenderer& r, Vector3 a, Vector3 b) {
  const Vector3 size = Vector3::Scale(r.Size(), r.GetTransform().LossyScale()) * 0.5f, c = r.GetTransform().Position();
  const float lo[3] = {c.x - size.x, c.y - size.y, c.z - size.z}, hi[3] = {c.x + size.x, c.y + size.y, c.z + size.z};
  const float from[3] = {a.x, a.y, a.z}, step[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(step[i]) < 1e-9f) {
      if (from[i] < lo[i] || from[i] > hi[i]) return false;
      continue;
    }
    float t0 = (lo[i] - from[i]) / step[i], t1 = (hi[i] - from[i]) / step[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST_F(ShopSceneTest, StartsBehindTheLoadingCanvasShowsNoMoneyAndSavesThePricesAndTheTutorial) {
  Load();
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
  Seconds(1.4);  // 3.5 s in all: the first save has come
  // The purchase areas write their start prices when they are created, the tutorial its first step.
  EXPECT_EQ(store->Get(GameSystem::SettingsEntry), std::string("{\"shelf2\":50,\"cashierClerk\":100,\"Tutorial\":0}"));
  EXPECT_EQ(Part<Text>("moneyText").GetText(), "$0");
  EXPECT_EQ(Part<Text>("shelf2AreaPrice").GetText(), "50");
  EXPECT_EQ(Part<Text>("clerkAreaPrice").GetText(), "100");
  EXPECT_FALSE(shop.Get("shelves2").ActiveSelf()) << "the second shelves wait for their area";
  EXPECT_FALSE(shop.Get("cashierClerk").ActiveSelf()) << "the clerk waits for its area";
  // Its own first build when it started, then the rebuild the scene data requests at the first poll.
  EXPECT_GE(surface.BuildCount(), 2);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines();
}

TEST_F(ShopSceneTest, MoneyCollectedAtThePileFliesCoinsOverTheShopToTheLabel) {
  Load();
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
  Load("{\"shelf2\":0,\"cashierClerk\":0}");  // everything shown, the second shelves and the clerk too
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
  EXPECT_EQ(eye, player.GetTransform().Position() + Vector3(0, 10, -6));
  const Vector3 head = player.GetTransform().Position() + Vector3{0, 1.4f, 0};
  const Vector3 onScreen = main->WorldToScreenPoint(head);
  EXPECT_GT(onScreen.z, 0);
  EXPECT_NEAR(onScreen.x, main->ViewportWidth() / 2.0f, main->ViewportWidth() * 0.1f);
  EXPECT_NEAR(onScreen.y, main->ViewportHeight() / 2.0f, main->ViewportHeight() * 0.25f);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines();
}

TEST_F(ShopSceneTest, EachStationCameraFramesItsStationAndThePadsAroundIt) {
  Load();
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
      {"counterCam", {"cashDesk", "cashPoint", "cashierPad"}},  // the cashier's own close-up
  };
  scene.System<CameraSystem>().SetBlendSeconds(0);
  Frames(1);
  for (const Case& c : cases) {
    VirtualCamera& camera = Part<VirtualCamera>(c.camera);
    EXPECT_EQ(camera.Priority(), 5) << c.camera << " waits below the follow camera until it is raised";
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

// From every spot the character can reach, the follow camera's view lands on the shop or on the
// street and garden around it, not on the bare ground beyond, and the character is in it with
// nothing of the walls in front of him. The view is sampled ray by ray down to the ground.
TEST_F(ShopSceneTest, FromEverySpotTheCharacterReachesTheViewShowsTheShopOrItsSurroundingsAndHim) {
  Load();
  Frames(1);
  const NavMesh* walkable = scene.System<NavigationSystem>().Mesh();
  ASSERT_NE(walkable, nullptr);
  // The front end lays a bare ground 5 mm below the floor's top: what lies lower is never seen.
  constexpr float kBareGround = -0.005f;
  std::vector<Footprint> dressed;
  for (const SceneObject* root : {&shop.Get("floor"), &shop.Get("surroundings")}) {
    std::vector<const MeshRenderer*> pieces;
    CollectRenderers(*root, pieces);
    for (const MeshRenderer* r : pieces) {
      const float top = r->GetTransform().Position().y + 0.5f * r->Size().y * r->GetTransform().LossyScale().y;
      if (top > kBareGround) dressed.push_back(FootprintOf(*r));
    }
  }
  std::vector<const MeshRenderer*> walls;
  CollectRenderers(shop.Get("walls"), walls);
  std::erase_if(walls, [](const MeshRenderer* r) { return r->Material().color.a < 1; });  // the shop window's glass

  VirtualCamera& follow = Part<VirtualCamera>("followCam");
  Camera& eye = *Camera::Main();
  eye.SetFieldOfView(follow.FieldOfView());
  constexpr int kColumns = 64, kRows = 36;
  int spots = 0;
  for (float x = -11.6f; x <= 11.6f; x += 0.8f) {
    for (float z = -7.9f; z <= 7.9f; z += 0.8f) {
      const Vector3 spot{x, 0, z};
      if (!walkable->IsOnMesh(spot)) continue;
      ++spots;
      eye.GetTransform().SetPositionAndRotation(spot + follow.FollowOffset(),
                                                Quaternion::LookRotation(-follow.FollowOffset()));
      int bare = 0;
      for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
          const Ray ray = eye.ScreenPointToRay({(column + 0.5f) * 1280 / kColumns, (row + 0.5f) * 720 / kRows, 0});
          if (ray.direction.y > -1e-4f) {
            ++bare;  // above the horizon
            continue;
          }
          const Vector3 ground = ray.GetPoint(-ray.origin.y / ray.direction.y);
          if (std::none_of(dressed.begin(), dressed.end(), [&](const Footprint& f) { return f.Holds(ground.x, ground.z); }))
            ++bare;
        }
      }
      EXPECT_LE(bare, kColumns * kRows * 15 / 100) << "the view from " << spot << " runs out into the bare ground";
      for (const Vector3 part : {spot + Vector3{0, 0.1f, 0}, spot + Vector3{0, 1.4f, 0}}) {
        const Vector3 p = eye.WorldToScreenPoint(part);
        EXPECT_TRUE(p.z > 0 && p.x > 0 && p.x < 1280 && p.y > 0 && p.y < 720) << "the character at " << spot;
        for (const MeshRenderer* wall : walls)
          EXPECT_FALSE(Crosses(*wall, eye.GetTransform().Position(), part))
              << PathOf(wall->Object()) << " hides the character at " << spot;
      }
    }
  }
  EXPECT_GT(spots, 150) << "the floor is walkable nearly everywhere";
}

// A character stands in a zone while his capsule overlaps its volume: zones closer together than
// his width would both take him at once (a payment at the counter going to the clerk's area).
TEST_F(ShopSceneTest, PadsAndPurchaseAreasLieAtLeastACharactersWidthApart) {
  Load();
  const float width = 2 * shop.Get("player").GetComponent<CapsuleCollider>()->radius;
  struct Zone {
    std::string name;
    Footprint area;
    std::string boughtWith;  // a purchase area: hidden once its key is paid off
    std::string shownWith;   // appears once this key is paid off
  };
  std::vector<Zone> zones;
  for (PlayerInteractionPlace* place : scene.FindAll<PlayerInteractionPlace>(true)) {
    if (dynamic_cast<ProductMachine*>(place)) continue;  // a machine's volume is its own body: no one stands there
    const BoxCollider* volume = place->Object().GetComponent<BoxCollider>();
    ASSERT_NE(volume, nullptr) << place->Object().Name();
    const Vector3 c = place->GetTransform().Position() + volume->center, half = volume->size * 0.5f;
    Zone zone{PathOf(place->Object()), {c.x - half.x, c.x + half.x, c.z - half.z, c.z + half.z}, "", ""};
    if (auto* area = dynamic_cast<BuyUpgradeArea*>(place)) zone.boughtWith = area->saveKey;
    for (const SceneObject* o = &place->Object(); o; o = o->Parent())
      if (auto* unlock = o->GetComponent<ActivateOnSettingChange>())
        zone.shownWith = testing_support::GetField<std::string>(*unlock, "key");
    zones.push_back(zone);
  }
  ASSERT_GE(zones.size(), 13u);
  for (std::size_t i = 0; i < zones.size(); ++i)
    for (std::size_t j = i + 1; j < zones.size(); ++j) {
      const Zone &a = zones[i], &b = zones[j];
      const bool neverTogether = (!a.boughtWith.empty() && a.boughtWith == b.shownWith) ||
                                 (!b.boughtWith.empty() && b.boughtWith == a.shownWith);
      if (neverTogether) continue;
      EXPECT_GE(a.area.GapTo(b.area), width) << a.name << " and " << b.name;
    }
}

// Every spot someone stands on lies on the surface, with the agents' clearance, and the
// character's round and the customers' road run leg by leg without a blocked stretch.
void ShopSceneTest::ExpectWalkable(const std::vector<std::string>& shelves, bool areaShown) {
  Frames(1);  // the surface builds when it starts
  const NavMesh* mesh = scene.System<NavigationSystem>().Mesh();
  ASSERT_NE(mesh, nullptr) << ErrorLines();

  std::vector<std::string> spots = {"player",      "entrancePoint", "exitPoint", "blankBookPile", "printerInput",
                                    "printerOutputPile", "cashPoint", "cashierPad", "moneyPile",   "upgradeZone",
                                    "clerkArea"};
  std::vector<std::string> customerRoad = {"entrancePoint"};
  for (const std::string& shelf : shelves) {
    spots.push_back(shelf + "Stock");
    spots.push_back(shelf + "Sell");
    customerRoad.push_back(shelf + "Sell");
    // The unit itself (bookcase and display table) is an obstacle the customers walk around.
    EXPECT_FALSE(mesh->IsOnMesh(Where(shelf) + Vector3{0, 0, -0.5f})) << shelf;
  }
  if (areaShown) spots.push_back("shelf2Area");
  customerRoad.push_back("cashPoint");
  customerRoad.push_back("exitPoint");
  for (const std::string& id : spots) EXPECT_TRUE(mesh->IsOnMesh(Where(id))) << id << " at " << Where(id);
  EXPECT_FALSE(mesh->IsOnMesh(Where("cashDesk"))) << "customers walk around the counter";

  const std::vector<std::vector<std::string>> roads = {
      {"player", "blankBookPile", "printerInput", "printerOutputPile", "bookShelf1Stock", "bookShelf3Stock",
       "cashierPad", "moneyPile", "upgradeZone"},
      customerRoad,
  };
  for (const auto& road : roads)
    for (std::size_t i = 1; i < road.size(); ++i) {
      const NavPath path = mesh->FindPath(Where(road[i - 1]), Where(road[i]));
      EXPECT_TRUE(path.Found() && !path.partial) << road[i - 1] << " -> " << road[i];
    }
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines();
}

TEST_F(ShopSceneTest, TheRoadOfABookAndItsCustomersIsWalkable) {
  Load();
  ExpectWalkable({"bookShelf1", "bookShelf2", "bookShelf3"}, true);
}

TEST_F(ShopSceneTest, TheSecondShelvesStandOnTheWalkableSurfaceOnceBought) {
  Load("{\"shelf2\":0}");
  EXPECT_TRUE(shop.Get("shelves2").ActiveSelf());
  ExpectWalkable({"bookShelf1", "bookShelf2", "bookShelf3", "bookShelf4", "bookShelf5"}, false);
}

TEST_F(ShopSceneTest, ItemTemplatesCloneIntoItemsOfTheirKindAndSize) {
  Load();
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

TEST_F(ShopSceneTest, TheFormatDocumentsExampleLoads) {
  const std::string doc = ReadFile(kFormatDoc);
  const std::size_t open = doc.find("```json\n");
  ASSERT_NE(open, std::string::npos) << "docs/scene-format.md opens with an example scene";
  const std::size_t from = open + 8;
  const std::string example = doc.substr(from, doc.find("```", from) - from);

  const SceneLoadResult loaded = SceneLoader::LoadText(scene, example, "scene-format.md");
  Player& player = *loaded.Get("player").GetComponent<Player>();
  EXPECT_EQ(&player.bag.Get(), loaded.Get("playerStack").GetComponent<Bag>());
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines();
}

TEST_F(ShopSceneTest, APlayerRunsTheShopFromTheFirstBlankBookToTheSecondShelvesAndTheClerk) {
  Load();
  GameSystem& hub = Part<GameSystem>("gameSystem");
  Transform& character = shop.Get("player").GetTransform();
  Bag& carried = Part<Bag>("playerStack");
  Bag& blankPile = Part<Bag>("blankBookStack");
  Bag& printerTray = Part<Bag>("printerInputStack");
  Bag& printedPile = Part<Bag>("printerOutputStack");
  Bag& shelf1 = Part<Bag>("bookShelf1Stack");
  Bag& moneyPile = Part<Bag>("moneyStack");
  const auto customers = [this] { return scene.FindAll<Customer>().size(); };
  Seconds(2.1);  // past the loading screen

  // Blank books come out of the machine onto its pile and onto the character's back.
  ASSERT_TRUE(WalkTo("blankBookPile"));
  EXPECT_GT(blankPile.Count() + carried.Count(), 0) << "the pile has made books while the character walked there";
  ASSERT_TRUE(Until([&] { return carried.Count() == 6; }, 15)) << "six fit on the back at the first level";
  EXPECT_EQ(carried.GetCount<BlankBook>(), 6);

  // The printer's tray takes them; the printer turns them into printed books on its output pile.
  ASSERT_TRUE(WalkTo("printerInput"));
  ASSERT_TRUE(Until([&] { return carried.Count() == 0; }, 5));
  EXPECT_GT(printerTray.Count() + printedPile.Count(), 0);
  ASSERT_TRUE(Until([&] { return printedPile.GetCount<PrintedBook>() == 6; }, 25)) << printedPile.Count();
  EXPECT_EQ(printerTray.Count(), 0);

  // The printed books go onto the character's back, then onto the first shelf's table.
  ASSERT_TRUE(WalkTo("printerOutputPile"));
  ASSERT_TRUE(Until([&] { return carried.GetCount<PrintedBook>() == 6; }, 5));
  EXPECT_EQ(printedPile.Count(), 0);
  ASSERT_TRUE(WalkTo("bookShelf1Stock"));
  ASSERT_TRUE(Until([&] { return carried.Count() == 0; }, 5));
  EXPECT_EQ(shelf1.GetCount<PrintedBook>(), 6);

  // A stocked shelf brings customers (the first at 7.5 s, then one per 2.5 s tick), who take books.
  ASSERT_TRUE(Until([&] { return customers() > 0; }, 3)) << "a customer comes in once a shelf holds books";
  const Ref<Customer> first(scene.FindAll<Customer>().front());
  ASSERT_TRUE(Until([&] { return shelf1.Count() < 6; }, 15)) << "customers take books from the shelf";

  // Rounds of the loop: fetch, print and stock more books, serve at the counter whoever queues and
  // collect the money, until the balance buys an upgrade.
  SceneObject& waitMarker = shop.Get("waitMarker");
  bool sawQueue = false, sawMarker = false, firstLeft = false;
  int earned = 0;
  int notesLeftBehind = 0;  // on the money pile when the character last left the counter
  for (int round = 0; round < 6 && hub.GetMoney() < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (round > 0) {
      ASSERT_TRUE(WalkTo("blankBookPile"));
      ASSERT_TRUE(Until([&] { return carried.Count() == 6; }, 15));
      ASSERT_TRUE(WalkTo("printerInput"));
      ASSERT_TRUE(Until([&] { return carried.Count() == 0; }, 5));
      ASSERT_TRUE(Until([&] { return printedPile.Count() == 6; }, 25));
      ASSERT_TRUE(WalkTo("printerOutputPile"));
      ASSERT_TRUE(Until([&] { return carried.Count() == 6; }, 5));
      ASSERT_TRUE(WalkTo("bookShelf1Stock"));
      ASSERT_TRUE(Until([&] { return carried.Count() == 0; }, 5));
    }
    // The counter: round the north end of the desk to the character's side.
    ASSERT_TRUE(WalkTo(Vector3{9.0f, 0, 0.5f}));
    EXPECT_EQ(moneyPile.Count(), notesLeftBehind) << "nobody is served while the character is away";
    ASSERT_TRUE(WalkTo("cashierPad"));
    const int before = moneyPile.Count();
    const bool paid = Until(
        [&] {
          sawQueue = sawQueue || Cashier::Singleton->GetQueueCount() > 0;
          sawMarker = sawMarker || waitMarker.ActiveSelf();
          return moneyPile.Count() > before && Cashier::Singleton->GetQueueCount() == 0;
        },
        30);
    notesLeftBehind = moneyPile.Count();
    if (!paid) continue;  // nobody has all their books yet: more books first
    EXPECT_GE(moneyPile.Count() - before, 4) << "one note per book a customer came for, 4 or 5 each";
    firstLeft = firstLeft || Until([&] { return !first.IsAlive(); }, 10);
    // The money pile turns every note into one unit of balance.
    const int notes = moneyPile.Count();
    const int balance = hub.GetMoney();
    ASSERT_TRUE(WalkTo("moneyPile"));
    ASSERT_TRUE(Until([&] { return moneyPile.Count() == 0; }, 2));
    EXPECT_EQ(hub.GetMoney(), balance + notes);
    earned += notes;
    notesLeftBehind = 0;
  }
  EXPECT_TRUE(sawQueue) << "customers queue at the cash point";
  EXPECT_TRUE(sawMarker) << "the marker over the cash point shows while someone waits";
  EXPECT_TRUE(firstLeft) << "a served customer walks out and is gone";
  ASSERT_GE(hub.GetMoney(), 10) << "earned " << earned;
  EXPECT_EQ(Part<Text>("moneyText").GetText(), "$" + std::to_string(hub.GetMoney()));

  // The upgrade zone opens its window, whose buttons all lie on screen where a tap finds them.
  ASSERT_TRUE(WalkTo("upgradeZone"));
  Frames(2);
  ASSERT_TRUE(shop.Get("upgradeWindow").ActiveSelf());
  const UiSystem& ui = scene.System<UiSystem>();
  for (const char* id : {"capacityButton", "createSpeedButton", "printerSpeedButton", "upgradeClose"}) {
    const Button& b = Part<Button>(id);
    const UiRect r = b.ScreenRect();
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= ui.ScreenWidth() && r.y + r.height <= ui.ScreenHeight())
        << id << " lies off screen";
    EXPECT_EQ(ui.FindButtonAt(r.Center()), &b) << id << " is covered or not interactable";
  }
  EXPECT_EQ(Part<Text>("capacityPrice").GetText(), "10");
  EXPECT_EQ(Part<Text>("createSpeedPrice").GetText(), "10");
  EXPECT_EQ(Part<Text>("printerSpeedPrice").GetText(), "10");
  const int money = hub.GetMoney();
  EXPECT_TRUE(Part<Button>("capacityButton").Click());
  EXPECT_EQ(hub.GetSetting("YourCapacityLevel", 0), 1);
  EXPECT_EQ(carried.maxCount, 11) << "the character's stack grows with the level at once";
  EXPECT_EQ(hub.GetMoney(), money - 10);
  EXPECT_EQ(Part<Text>("capacityPrice").GetText(), "30");
  EXPECT_TRUE(Part<Button>("upgradeClose").Click());
  EXPECT_FALSE(shop.Get("upgradeWindow").ActiveSelf());

  // Paying off the "shelf2" area reveals the second shelves, which join the shop: the registry
  // lists them and the walkable surface is rebuilt around them.
  hub.AddMoney(50, character);  // the balance of a longer game
  ASSERT_TRUE(WalkTo("shelf2Area"));
  ASSERT_TRUE(Until([&] { return !shop.Get("shelf2Area").ActiveSelf(); }, 6)) << hub.GetMoney();
  EXPECT_EQ(hub.GetSetting("shelf2", -1), 0);
  EXPECT_TRUE(shop.Get("shelves2").ActiveSelf());
  Seconds(0.6);  // the rebuild poll's next tick
  EXPECT_EQ(BookShelfManager::BookShelves[ItemType::PrintedBook].size(), 5u);
  const NavMesh* mesh = scene.System<NavigationSystem>().Mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->IsOnMesh(Where("bookShelf4") + Vector3{0, 0, -0.5f})) << "customers now walk around them";
  EXPECT_TRUE(mesh->IsOnMesh(Where("bookShelf4Sell")));

  // Paying off the clerk's area puts the clerk behind the counter, and the tutorial, which waits for
  // that area, finishes.
  hub.AddMoney(100, character);
  ASSERT_TRUE(WalkTo(Vector3{10.5f, 0, 0.5f}));
  ASSERT_TRUE(WalkTo("clerkArea"));
  ASSERT_TRUE(Until([&] { return !shop.Get("clerkArea").ActiveSelf(); }, 8)) << hub.GetMoney();
  EXPECT_TRUE(shop.Get("cashierClerk").ActiveSelf());
  EXPECT_TRUE(Until([&] { return hub.GetSetting("Tutorial", -1) == 5; }, 3));

  EXPECT_EQ(log.Count(LogLevel::Error), 0) << ErrorLines();
}
