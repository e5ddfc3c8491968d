/*
 * Sets up a shop game in a temporary folder of its own, then steps it in fixed slices of game time
 * and measures its customers. The constructor puts the edited scene and the saved progress on disk
 * before it creates the session, which is given both paths. A restocking component then works
 * inside the running scene, so callers only advance frames. Observe() has to follow each Frame()
 * once, because stays are counted in Observe() calls and turned into seconds afterwards.
 */
#include "support/BusyShop.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PersistentStore.h"
#include "engine/timing/IntervalTimer.h"
#include "game/customers/Customer.h"
#include "game/progress/GameInjector.h"
#include "game/progress/GameSystem.h"
#include "game/zones/BookShelf.h"
#include "game/zones/Cashier.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kShop = fs::path(BOOKSHOP_SOURCE_DIR) / "assets" / "scenes" / "shop.json";
constexpr int kShelfCapacity = 40;  // 5 shelves x 32 books reach the limit of 20 customers
constexpr std::int64_t kRestockPeriodMs = 500;

fs::path MakeFolder() {
  // mkdtemp writes the real name over the XXXXXX in place, so the pattern must be a writable
  // string; afterwards it holds the folder's path.
  std::string pattern = (fs::temp_directory_path() / "bookshop-busy-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a folder in " + pattern);
  return pattern;
}

Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return Json::parse(in);
}

// Every object of the scene tree, depth first.
void ForEachObject(Json& objects, const auto& visit) {
  for (Json& object : objects) {
    visit(object);
    if (object.contains("children")) ForEachObject(object["children"], visit);
  }
}

// The shipped shop with every printed-book shelf's stack made kShelfCapacity deep.
void WriteBenchScene(const fs::path& to) {
  // Two passes, because a shelf only refers to its stack by id and the stack may stand before or
  // after it in the tree. A scene without "objects" visits nothing and ends at the check below.
  Json scene = ReadJson(kShop);
  std::vector<std::string> shelfStacks;
  ForEachObject(scene["objects"], [&](Json& object) {
    // value() returns a copy, which is enough for reading; the second pass takes the components by
    // reference so that its edit lands in the scene.
    for (Json& component : object.value("components", Json::array()))
      if (component["type"] == "BookShelf" && component["fields"].value("type", "PrintedBook") == "PrintedBook")
        shelfStacks.push_back(component["fields"]["bag"]["ref"]);
  });
  int widened = 0;
  ForEachObject(scene["objects"], [&](Json& object) {
    if (!object.contains("id") || std::find(shelfStacks.begin(), shelfStacks.end(), object["id"]) == shelfStacks.end())
      return;
    for (Json& component : object["components"])
      if (component["type"] == "Bag") {
        component["fields"]["maxCount"] = kShelfCapacity;
        ++widened;
      }
  });
  // Each shelf must match one widened Bag: two shelves sharing a stack would give 2 ids but 1 Bag,
  // and throw.
  if (widened != static_cast<int>(shelfStacks.size()) || widened == 0)
    throw std::runtime_error("the shop's printed-book shelves were not found in " + kShop.string());
  std::ofstream(to) << scene.dump();
}

// Null means no preset: the constructor then plays the shipped scene and writes no progress.
const char* PresetProgress(ShopCase shopCase) {
  switch (shopCase) {
    case ShopCase::Idle: return nullptr;
    case ShopCase::Flowing: return R"({"Tutorial":5,"shelf2":0,"cashierClerk":0})";
    case ShopCase::Crowding: return R"({"Tutorial":5,"shelf2":0})";
  }
  return nullptr;
}

// The player's part: every printed-book shelf topped up to full twice a second.
class ShelfRestocker final : public engine::Component {
 public:
  void OnCreate() override {
    engine::IntervalTimer::Start(*this, kRestockPeriodMs, [this] { Restock(); });
  }

 private:
  void Restock() {
    GrabbableItem& book = GameInjector::Singleton->Template(ItemType::PrintedBook);
    for (const engine::Ref<BookShelf>& shelf : BookShelfManager::BookShelves[ItemType::PrintedBook]) {
      if (!shelf.IsAlive()) continue;
      Bag& bag = *shelf->bag;
      // Ends only when CanAddItem() turns false, so TryAddItem() has to count the book before it
      // returns, not when its flight is over.
      while (bag.CanAddItem()) {
        const engine::Vector3 at = bag.Object().GetTransform().Position();
        GrabbableItem& item = GetScene().Clone(book, {.position = at, .rotation = engine::Quaternion::Identity()});
        bag.TryAddItem(item).Forget();
      }
    }
  }
};

}  // namespace

const char* ShopCaseName(ShopCase shopCase) {
  switch (shopCase) {
    case ShopCase::Idle: return "idle";
    case ShopCase::Flowing: return "flowing";
    case ShopCase::Crowding: return "crowding";
  }
  return "?";
}

BusyShop::BusyShop(ShopCase shopCase) : folder_(MakeFolder()), case_(shopCase) {
  const fs::path data = folder_ / "data";
  fs::path scene = kShop;
  if (const char* progress = PresetProgress(shopCase)) {
    scene = folder_ / "busy-shop.json";
    WriteBenchScene(scene);
    // The store lives only in this block, so it is closed before the session starts on the same
    // folder.
    engine::PersistentStore store = engine::PersistentStore::Open(data);
    store.Set(GameSystem::SettingsEntry, progress);
    store.Save();
  }
  session_ = std::make_unique<app::GameSession>(app::SessionOptions{scene, data, false});
  if (shopCase != ShopCase::Idle) session_->Scene().CreateObject("restocker").AddComponent<ShelfRestocker>();
}

BusyShop::~BusyShop() {
  // Members are destroyed only after this body, so without the reset the game would still be
  // running while its folder is deleted.
  session_.reset();
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

void BusyShop::Frame() { session_->Frame(engine::Scene::kHeadlessFrameDelta); }

bool BusyShop::WarmUp(double maxSeconds) {
  // The frame delta is in microseconds: about 16,667 becomes about 0.0167 s.
  const double frame = static_cast<double>(engine::Scene::kHeadlessFrameDelta) * 1e-6;
  if (case_ != ShopCase::Crowding) {
    const double seconds = case_ == ShopCase::Idle ? 10 : 90;
    for (double t = 0; t < seconds; t += frame) Frame();
    return true;
  }
  // Checked after each frame, so it stops on the first one with a full shop; 180 s is about 10,800
  // frames.
  for (double t = 0; t < maxSeconds; t += frame) {
    Frame();
    if (CustomerCount() >= kCustomerLimit) return true;
  }
  return false;
}

int BusyShop::CustomerCount() const { return static_cast<int>(session_->Scene().FindAll<Customer>().size()); }

// A scene with no cashier counts as an empty queue.
int BusyShop::QueuedCount() const { return Cashier::Singleton ? Cashier::Singleton->GetQueueCount() : 0; }

void BusyShop::Observe() {
  const int frame = observed_++;
  std::vector<std::pair<std::uint64_t, int>> now;
  for (const Customer* customer : session_->Scene().FindAll<Customer>()) {
    const std::uint64_t id = customer->Object().Id();
    const auto known = std::find_if(seen_.begin(), seen_.end(), [&](const auto& s) { return s.first == id; });
    // A known customer keeps the frame it was first seen, or its -1; a new one gets the current
    // frame.
    now.emplace_back(id, known == seen_.end() ? frame : known->second);
  }
  for (const auto& [customer, first] : seen_) {
    const bool gone = std::none_of(now.begin(), now.end(), [&](const auto& n) { return n.first == customer; });
    if (!gone || first < 0) continue;  // one already there when watching began has no known stay
    // First seen at frame 60 and missing at frame 660 makes 600 frames, or 10 s.
    staySum_ += (frame - first) * static_cast<double>(engine::Scene::kHeadlessFrameDelta) * 1e-6;
    ++left_;
  }
  // Marked on the first call only; the -1 is then carried along until the customer leaves, which
  // keeps its unknown stay out of the mean.
  if (frame == 0)
    for (auto& n : now) n.second = -1;
  seen_ = std::move(now);
}

// The mean is 0 while nobody has left, which avoids dividing by zero.
BusyShop::Flow BusyShop::CustomerFlow() const { return {left_ > 0 ? staySum_ / left_ : 0, left_}; }

}  // namespace bench
