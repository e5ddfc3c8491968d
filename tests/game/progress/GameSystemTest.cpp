/*
 * Runs the hub in a small scene over a real database file and checks its start-up, loading and
 * saving of settings, listeners, navigation rebuilds, and the spending and earning of money with
 * its flying icons. Stored puts text into the store before Start creates the hub, which loads it
 * at creation; Saved then reads the file through a separate connection. The hub's timers follow
 * scene time: the loading canvas goes after 2 s, and saves come every second from then on. Many
 * waits therefore end just before or just after such a tick, and they add up within a test.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <climits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/rendering/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TempFolder.h"
#include "engine/serialization/EngineComponents.h"
#include "game/GameComponents.h"
#include "game/progress/ActivateOnSettingChange.h"
#include "game/progress/AdSetting.h"
#include "game/progress/GameSystem.h"
#include "game/zones/BuyUpgradeArea.h"
#include "game/zones/UpgradeTuning.h"
#include "support/FieldSetter.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// A shop reduced to what the hub needs: a loading canvas, a money label, a money canvas with an
// icon template and a target, a camera and a walkable floor.
class GameSystemTest : public SceneTest {
 protected:
  // Members are destroyed in reverse order, so the store is closed before the folder holding its
  // file goes.
  engine::testing::TempFolder folder;
  std::optional<PersistentStore> store;
  LogCapture log;
  GameSystem* hub = nullptr;
  SceneObject* loading = nullptr;
  Text* label = nullptr;
  SceneObject* canvasObject = nullptr;
  SceneObject* targetObject = nullptr;
  WalkableSurface* surface = nullptr;

  void SetUp() override {
    RegisterEngineComponents();
    RegisterGameComponents();
    store.emplace(PersistentStore::Open(folder.Path()));
    Prefs::Use(&*store);
  }
  // Prefs was given a pointer to the store member, so it is detached before that member is
  // destroyed.
  void TearDown() override { Prefs::Use(nullptr); }

  // The entry's name as saved games hold it: a renamed entry would start every player afresh.
  static constexpr const char* kEntry = "Settings";

  // Must run before Start, since the hub reads the entry only when it is created.
  void Stored(const std::string& text) {
    store->Set(kEntry, text);
    store->Save();
  }
  /// The "Settings" row as it stands in the database file, read through a connection of its own:
  /// what the next start of the game would load.
  std::optional<std::string> Saved() const {
    sqlite3* db = nullptr;
    sqlite3_stmt* row = nullptr;
    std::optional<std::string> value;
    // Each call runs only if the one before succeeded, so a missing file, table or row all give an
    // empty result. Opening read-only keeps this check from creating or changing the file.
    if (sqlite3_open_v2(store->FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &row, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(row, 1, kEntry, -1, SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_step(row) == SQLITE_ROW)
      value = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    // The text belongs to the statement and has been copied by now. The statement is finalized
    // before the connection is closed, as SQLite requires, and both calls accept null after a
    // failed open.
    sqlite3_finalize(row);
    sqlite3_close(db);
    return value;
  }

  void Start(bool withCanvas = true, bool raiseRebuild = false) {
    // The batch holds back the creation callbacks until every reference and field of the hub is
    // set.
    scene.BeginBatch();
    SceneObject& cam = scene.CreateObject("camera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition({0, 10, -10});
    SceneObject& floor = scene.CreateObject("floor");
    floor.AddComponent<NavigationMark>().size = {10, 1, 10};
    // The floor is 1 unit thick, so lowering its centre by half puts the walkable top at height 0.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    surface = &scene.CreateObject("surface").AddComponent<WalkableSurface>();
    canvasObject = &scene.CreateObject("moneyCanvas");
    Canvas& canvas = canvasObject->AddComponent<Canvas>();
    SceneObject& target = scene.CreateObject("moneyTarget", &canvasObject->GetTransform());
    targetObject = &target;
    Image& targetImage = target.AddComponent<Image>();
    target.GetTransform().SetPosition({40, 40, 0});
    SceneObject& labelObject = scene.CreateObject("moneyText", &canvasObject->GetTransform());
    label = &labelObject.AddComponent<Text>();
    SceneObject& iconTemplate = scene.CreateObject("icon", &canvasObject->GetTransform());
    Image& icon = iconTemplate.AddComponent<Image>();
    // The template stays inactive so that Icons, which counts active children of the same name,
    // sees only the copies in flight.
    iconTemplate.SetActive(false);
    loading = &scene.CreateObject("loading");
    // Starts hidden, so a test that finds it active knows the hub showed it.
    loading->SetActive(false);
    SceneObject& hubObject = scene.CreateObject("game");
    hub = &hubObject.AddComponent<GameSystem>();
    SetRef(*hub, "moneyText", *label);
    if (withCanvas) SetRef(*hub, "loadingCanvas", *loading);
    SetRef(*hub, "moneyCanvas", canvas);
    SetRef(*hub, "moneyImageTemplate", icon);
    SetRef(*hub, "moneyTarget", targetImage);
    SetRef(*hub, "navMeshSurface", *surface);
    SetField(*hub, "buildNavMesh", raiseRebuild);
    scene.EndBatch();
  }
  int Icons() const {
    int n = 0;
    for (const auto& child : canvasObject->Children())
      if (child->Name() == "icon" && child->ActiveSelf()) ++n;
    return n;
  }
};

}  // namespace

TEST_F(GameSystemTest, StartsBehindTheLoadingCanvasThenSavesEverySecond) {
  Start();
  EXPECT_EQ(GameSystem::Singleton, hub);
  EXPECT_TRUE(loading->ActiveSelf());
  EXPECT_EQ(label->GetText(), "$0");
  EXPECT_TRUE(log.Lines().empty()) << "no Settings entry is a new game, not an error";
  // 1.9 s and 2.1 s bracket the end of the start-up at 2 s. The first save follows a second later,
  // at about 3 s, so there is none yet at 2.1 s and one at 3.15 s.
  Seconds(1.9);
  EXPECT_TRUE(loading->ActiveSelf());
  Seconds(0.2);
  EXPECT_FALSE(loading->ActiveSelf());
  EXPECT_FALSE(Saved());
  Seconds(1.05);
  EXPECT_EQ(Saved(), "{}");
}

TEST_F(GameSystemTest, UnreadableProgressIsKeptAsideStartsEmptyAndIsReplacedByTheNewStore) {
  // Each text breaks a different rule: not an object, a fraction, a boolean, a number one above
  // the largest int, text after the object, and no JSON at all.
  const char* bad[] = {"[1,2]", "{\"Money\":1.5}", "{\"Money\":true}", "{\"Money\":2147483648}",
                       "{\"Money\":5} trailing", "not json"};
  for (const char* text : bad) {
    engine::Scene local;  // the fixture's scene stays empty; each start is a fresh scene
    // A capture for each round, so that the expected single error belongs to this text alone.
    LogCapture lines;
    Stored(text);
    local.BeginBatch();
    SceneObject& canvas = local.CreateObject("loading");
    GameSystem& g = local.CreateObject("game").AddComponent<GameSystem>();
    SetRef(g, "loadingCanvas", canvas);
    local.EndBatch();
    EXPECT_EQ(lines.Count(LogLevel::Error, "Failed to load setting."), 1) << text;
    EXPECT_EQ(g.GetMoney(), 0) << text;
    EXPECT_TRUE(g.Settings().Empty()) << text;
  }
  // Every failed load kept its text in an entry of its own; the first is never overwritten.
  EXPECT_EQ(store->Get("Settings.unreadable.1"), std::string("[1,2]"));
  // Six failed loads in a row take the suffixes 1 to 6, so the last text is found under 6.
  EXPECT_EQ(store->Get("Settings.unreadable.6"), std::string("not json"));
}

TEST_F(GameSystemTest, NullReadsAsAnEmptyStoreWithoutALogLine) {
  Stored("null");
  Start();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  EXPECT_TRUE(hub->Settings().Empty());
}

TEST_F(GameSystemTest, SavesTheStoreInItsKeyOrderAfterLoadsAndWrites) {
  // Tutorial comes before Money here, which is not alphabetical. The saved text must keep that
  // order, with a rewritten key in its place and a new key at the end.
  Stored("{\"Tutorial\":5,\"Money\":120}");
  Start();
  EXPECT_EQ(label->GetText(), "$120");
  hub->SetSetting("CreateSpeedLevel", 1);
  hub->SetSetting("Money", 130);
  // The fallback is only returned, not stored: the saved text below has no such key.
  EXPECT_EQ(hub->GetSetting("missing", 7), 7);
  Seconds(3.1);
  EXPECT_EQ(Saved(), "{\"Tutorial\":5,\"Money\":130,\"CreateSpeedLevel\":1}");
  // The next tick stores the whole store again, with what changed since.
  hub->SetSetting("Money", 140);
  // At about 3.6 s the last save is still the one from 3 s; the next half second passes the tick
  // at 4 s.
  Seconds(0.5);
  EXPECT_EQ(Saved(), "{\"Tutorial\":5,\"Money\":130,\"CreateSpeedLevel\":1}");
  Seconds(0.5);
  EXPECT_EQ(Saved(), "{\"Tutorial\":5,\"Money\":140,\"CreateSpeedLevel\":1}");
}

TEST_F(GameSystemTest, AFailedSaveIsLoggedAndTheNextTickWritesTheWholeStoreAgain) {
  Start();
  Seconds(3.1);
  ASSERT_EQ(Saved(), "{}");
  // A second copy of the game holding the database's write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store->FilePath().c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock at once, so the hub's save fails while Saved can still
  // read the old row.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  hub->SetSetting("Money", 7);
  // One save tick falls into this second, hence exactly one error.
  Seconds(1.0);
  EXPECT_EQ(log.Count(LogLevel::Error, "Failed to save setting."), 1);
  EXPECT_EQ(Saved(), "{}");
  EXPECT_EQ(hub->GetMoney(), 7) << "the store in memory is untouched";
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Seconds(1.0);
  // Nothing was written to the hub after the failure, so this save shows that a tick stores
  // everything and not just later changes.
  EXPECT_EQ(Saved(), "{\"Money\":7}");
  EXPECT_EQ(log.Count(LogLevel::Error, "Failed to save setting."), 1);
}

TEST_F(GameSystemTest, ListenersRunInOrderOnEveryWriteAndSeeTheNewValue) {
  Start();
  std::vector<std::string> calls;
  // Records the value passed in and the value read back; A5/5 means that the write is stored
  // before listeners are told.
  hub->AddSettingListener("Money", [&](int v) { calls.push_back("A" + std::to_string(v) + "/" + std::to_string(hub->GetMoney())); });
  hub->AddSettingListener("Money", [&](int v) {
    calls.push_back("B" + std::to_string(v));
    if (v == 5) hub->AddSettingListener("Money", [&](int w) { calls.push_back("C" + std::to_string(w)); });
  });
  hub->SetSetting("Money", 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"A5/5", "B5"})) << "a listener added during a write waits for the next";
  calls.clear();
  // Writing the same value again still notifies. B adds another C during this write too, but that
  // one waits in turn, so only a single C5 appears.
  hub->SetSetting("Money", 5);
  EXPECT_EQ(calls, (std::vector<std::string>{"A5/5", "B5", "C5"}));
  // A nested write runs its own notice to the end first.
  hub->AddSettingListener("Level", [&](int v) {
    calls.push_back("L" + std::to_string(v));
    // The condition ends the recursion: the write of 1 triggers a write of 2, which triggers none.
    if (v == 1) hub->SetSetting("Level", 2);
  });
  calls.clear();
  hub->SetSetting("Level", 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"L1", "L2"}));
  // Each write reaches the listener that was added, not a copy of it: its state carries on.
  std::vector<int> counts;
  // The counter lives inside the lambda. If each write called a fresh copy, the result would be 1
  // and 1 instead of 1 and 2.
  hub->AddSettingListener("Tutorial", [&counts, n = 0](int) mutable { counts.push_back(++n); });
  hub->SetSetting("Tutorial", 1);
  hub->SetSetting("Tutorial", 2);
  EXPECT_EQ(counts, (std::vector<int>{1, 2}));
}

TEST_F(GameSystemTest, RebuildRequestsCollapseIntoOneRebuildAtTheNextPollTick) {
  Start(true, /*raiseRebuild=*/true);
  // Lets the surface do its own first build, so that only rebuilds asked for by the hub are
  // counted from here.
  Frames(1);
  const int afterStart = surface->BuildCount();  // the surface's own first build
  Seconds(0.45);
  EXPECT_EQ(surface->BuildCount(), afterStart) << "the poll's first tick comes 500 ms after start-up";
  Seconds(0.07);
  EXPECT_EQ(surface->BuildCount(), afterStart + 1) << "raised in the scene data: one rebuild at the first tick";
  // Three requests between two ticks must cost one rebuild.
  hub->BakeNavMesh();
  hub->BakeNavMesh();
  hub->BakeNavMesh();
  Seconds(0.6);
  EXPECT_EQ(surface->BuildCount(), afterStart + 2);
  // Two more ticks pass without a new request and must not build again.
  Seconds(1.0);
  EXPECT_EQ(surface->BuildCount(), afterStart + 2) << "a rebuild lowers the request";
}

TEST_F(GameSystemTest, TimeScaleZeroHoldsTheStartUp) {
  Start();
  scene.GetClock().SetTimeScale(0);
  // Ten seconds of frames would be ample for start-up and saving if the timers ignored the time
  // scale.
  Seconds(10);
  EXPECT_TRUE(loading->ActiveSelf());
  EXPECT_FALSE(Saved());
  scene.GetClock().SetTimeScale(1);
  // Start-up of 2 s plus 1 s to the first save, with a little to spare.
  Seconds(3.2);
  EXPECT_FALSE(loading->ActiveSelf());
  EXPECT_TRUE(Saved());
}

TEST_F(GameSystemTest, AMissingLoadingCanvasEndsTheStartUpAsAnUnhandledError) {
  Start(/*withCanvas=*/false);
  EXPECT_EQ(GameSystem::Singleton, hub);
  EXPECT_EQ(log.Count(LogLevel::Error, "Unhandled"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "object \"game\" component GameSystem field \"loadingCanvas\""), 1);
  // Well past the 3 s at which a normal start would have saved.
  Seconds(4);
  EXPECT_FALSE(Saved()) << "the save timer never started";
}

TEST_F(GameSystemTest, CountsPaidOffShelfAreas) {
  Start();
  hub->SetSetting("shelf1", 0);
  hub->SetSetting("shelf2", 40);
  hub->SetSetting("Shelf3", 0);
  hub->SetSetting("cashier", 0);
  hub->SetSetting("shelfB", 0);
  hub->SetSetting("myshelf", 0);
  hub->SetSetting("shelf4", -5);
  // Only shelf1 and shelfB count: the key must begin with lower-case shelf and the stored value
  // must be exactly 0. A remaining price of 40 or a value of -5 does not count as paid off.
  EXPECT_EQ(hub->GetUnlockedShelfCount(), 2);
}

TEST_F(GameSystemTest, SpendingIsRefusedBeyondTheBalance) {
  Start();
  struct Case {
    int balance, diff;
    bool ok;
    int after;
  } cases[] = {{100, 100, true, 0}, {0, 1, false, 0}, {50, -30, true, 20}, {5, 0, true, 5},
               {-3, 0, false, -3}, {10, INT_MIN, false, 10}};
  std::vector<int> told;  // what the balance's listeners hear
  hub->AddSettingListener("Money", [&](int v) { told.push_back(v); });
  for (const Case& c : cases) {
    hub->SetSetting("Money", c.balance);
    // Setting the balance has already told the listener, so the list is emptied to hold only what
    // the spend reports.
    told.clear();
    EXPECT_EQ(hub->TryUseMoney(c.diff), c.ok) << c.balance << " - |" << c.diff << "|";
    EXPECT_EQ(hub->GetMoney(), c.after);
    EXPECT_EQ(told, c.ok ? std::vector<int>{c.after} : std::vector<int>{}) << c.balance << " - |" << c.diff << "|";
  }
  // The last successful spend, 0 out of 5, wrote this text. The balances of -3 and 10 set directly
  // afterwards did not touch the label either.
  EXPECT_EQ(label->GetText(), "$5") << "a refused spend leaves the label as it was";
}

TEST_F(GameSystemTest, EarningUpdatesAtOnceAndFliesOneIconPerTenUnitsEvery100ms) {
  Start();
  Transform& pile = scene.CreateObject("pile").GetTransform();
  struct Case {
    int diff, icons;
  } cases[] = {{9, 1}, {10, 2}, {-50, 6}, {0, 1}};
  for (const Case& c : cases) {
    const int before = hub->GetMoney();
    int money = -1;
    hub->AddSettingListener("Money", [&](int v) { money = v; });
    hub->AddMoney(c.diff, pile);
    EXPECT_EQ(money, before + std::abs(c.diff));
    EXPECT_EQ(label->GetText(), "$" + std::to_string(before + std::abs(c.diff)));
    int flown = 0;
    // 180 frames are 3 s. The sixth icon starts at about 0.6 s and flies for 0.7 s, so all have
    // landed by the end.
    for (int frame = 0; frame < 60 * 3; ++frame) {
      const int count = Icons();
      scene.Step(16667);
      // Adds up only the increases. All starts are over by about 0.6 s and the first landing comes
      // at about 0.8 s, so no landing hides a start.
      flown += std::max(0, Icons() - count);
    }
    EXPECT_EQ(flown, c.icons) << c.diff;
    EXPECT_EQ(Icons(), 0) << "icons are destroyed when they arrive";
  }
}

TEST_F(GameSystemTest, EachIconStartsWhereTheMoneyIsNowAndLandsOnTheTargetIn07s) {
  Start();
  Transform& pile = scene.CreateObject("pile").GetTransform();
  pile.SetPosition({1, 0, 2});
  const Vector3 target = targetObject->GetTransform().Position();
  struct Flight {
    // A weak pointer, so that the test does not keep the icon alive and expired() can show its
    // destruction.
    std::weak_ptr<SceneObject> icon;
    Vector3 first, last;
    int frames = 0;
  };
  std::vector<Flight> flights;
  std::vector<Vector3> expectedStarts;
  hub->AddMoney(10, pile);  // two icons, 100 ms apart
  for (int frame = 0; frame < 60 * 2; ++frame) {
    // Once the first icon has been seen the pile moves, so the second must read the position anew
    // and not reuse the one from the call.
    if (flights.size() == 1 && expectedStarts.size() == 1) pile.SetPosition({-3, 0, 4});  // moved between icons
    scene.Step(16667);
    for (const auto& child : canvasObject->Children()) {
      if (child->Name() != "icon" || !child->ActiveSelf()) continue;
      // The icons share one name, so a flight is matched by the identity of its object.
      Flight* flight = nullptr;
      for (Flight& f : flights)
        if (f.icon.lock() == child) flight = &f;
      if (!flight) {
        // The new element's address is used only within this pass, because a later addition may
        // move the vector's contents. The expected start is taken from where the pile stands in
        // this same frame.
        flight = &flights.emplace_back(Flight{child, child->GetTransform().Position(), {}, 0});
        expectedStarts.push_back(Camera::Main()->WorldToScreenPoint(pile.Position()));
      }
      flight->last = child->GetTransform().Position();
      ++flight->frames;
    }
  }
  ASSERT_EQ(flights.size(), 2u);
  for (std::size_t i = 0; i < flights.size(); ++i) {
    const Flight& f = flights[i];
    EXPECT_LT(Vector3::Distance(f.first, expectedStarts[i]), 0.01f) << "icon " << i << " starts at the pile's screen point";
    EXPECT_LT(Vector3::Distance(f.last, target), 1.0f) << "icon " << i << " ends on the target";
    // 0.7 s / 16.667 ms = 42 frames, give or take the frame at either end.
    EXPECT_NEAR(f.frames, 42, 1) << "icon " << i << " flies for 0.7 s";
    EXPECT_TRUE(f.icon.expired()) << "icon " << i << " is destroyed on landing";
  }
  // Makes sure the two starts really differ; otherwise the check of the second icon would prove
  // nothing.
  EXPECT_GT(Vector3::Distance(expectedStarts[0], expectedStarts[1]), 10.0f);
}

TEST_F(GameSystemTest, TheBalanceStopsAtTheLargestIntegerAndTheMostNegativeDiffIsHandled) {
  Start();
  Transform& pile = scene.CreateObject("pile").GetTransform();
  // Five below the limit plus 10 would overflow an int, so the balance must stop at INT_MAX.
  hub->SetSetting("Money", INT_MAX - 5);
  hub->AddMoney(10, pile);
  EXPECT_EQ(hub->GetMoney(), INT_MAX);
  hub->SetSetting("Money", 0);
  // The magnitude of INT_MIN is one more than INT_MAX, so even from a balance of 0 the sum has to
  // be capped.
  hub->AddMoney(INT_MIN, pile);
  EXPECT_EQ(hub->GetMoney(), INT_MAX);
}

TEST_F(GameSystemTest, AFailureInsideAddMoneyEndsOnlyItsOwnSequence) {
  Start();
  Transform& pile = scene.CreateObject("pile").GetTransform();
  // The write inside AddMoney calls this listener, so the exception arises in the middle of its
  // sequence.
  hub->AddSettingListener("Money", [](int) { throw std::runtime_error("broken money listener"); });
  EXPECT_NO_THROW(hub->AddMoney(20, pile)) << "the caller (the money pile's timer) runs on";
  EXPECT_EQ(hub->GetMoney(), 20) << "the value stays stored";
  EXPECT_EQ(log.Count(LogLevel::Error, "broken money listener"), 1);
  Seconds(1);
  EXPECT_EQ(Icons(), 0) << "the sequence ended before its icons";
}

TEST_F(GameSystemTest, FirstIconComesAHundredMillisecondsAfterTheCall) {
  Start();
  Transform& pile = scene.CreateObject("pile").GetTransform();
  hub->AddMoney(5, pile);
  Frames(5);  // 83 ms
  EXPECT_EQ(Icons(), 0);
  Frames(1);  // 100 ms
  EXPECT_EQ(Icons(), 1);
}

TEST_F(GameSystemTest, LevelsAreReadThroughTheStore) {
  Start();
  hub->SetSetting(UpgradeTuning::PrinterSpeedKey, 1);
  // GetLevel receives only the key, so it has to reach the hub by itself.
  EXPECT_EQ(UpgradeTuning::GetLevel(UpgradeTuning::PrinterSpeedKey), 1);
}

// A scene file may leave the hub out; what needs it then ends with a line naming its object and
// the fix, instead of reading through a null hub.
TEST(GameSystemAbsent, WhatNeedsTheHubNamesItsObjectAndTheFix) {
  using Add = void (*)(engine::SceneObject&);
  // The lambdas capture nothing and so convert to plain function pointers, which lets one loop add
  // three different component types.
  const std::vector<std::pair<const char*, Add>> users = {
      {"waiting object", [](engine::SceneObject& o) { o.AddComponent<ActivateOnSettingChange>(); }},
      {"purchase area", [](engine::SceneObject& o) { o.AddComponent<BuyUpgradeArea>(); }},
      {"advert preset", [](engine::SceneObject& o) { o.AddComponent<AdSetting>(); }},
  };
  for (const auto& [name, add] : users) {
    SCOPED_TRACE(name);
    // The test means something only with no hub published, so one left behind by an earlier test
    // stops it here.
    ASSERT_EQ(GameSystem::Singleton, nullptr);
    engine::LogCapture log;
    engine::Scene scene;
    add(scene.CreateObject("needs hub"));
    // Three frames give a component time to report after its creation, and the expected count of 1
    // shows that the line is not repeated each frame.
    for (int i = 0; i < 3; ++i) scene.Step(engine::Scene::kHeadlessFrameDelta);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "object 'needs hub': there is no GameSystem in the scene; the scene needs one"),
              1);
  }
}
