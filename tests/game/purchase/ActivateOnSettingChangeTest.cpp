/*
 * Checks that an object waiting on a setting appears when a write meets its condition, stays shown
 * after that, and asks for a navmesh rebuild just at that moment. A table drives the comparisons
 * through a series of writes; two shorter tests cover an unknown comparison and a destroyed
 * object. The hub's buildNavMesh is put back to false before each step of the table, so a request
 * seen afterwards belongs to that step.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/ActivateOnSettingChange.h"
#include "game/purchase/PurchaseFixture.h"

using namespace engine;

using ActivateOnSettingChangeTest = PurchaseTest;

TEST_F(ActivateOnSettingChangeTest, ShowsTheObjectForGoodOnceTheKeyMeetsItsCondition) {
  struct Case {
    const char* name;
    const char* type;  // none: the scene data gives only the key
    int target;
    std::optional<int> stored;  // before the object is created; none: the key is missing
    bool updateNavmesh;
    bool shownAtCreation;
    std::vector<std::pair<int, bool>> writes;  // value written, shown afterwards
  };
  // A rebuild is requested only by the write that shows the object: once shown, later writes do
  // nothing, also those for which the condition holds again.
  const std::vector<Case> cases = {
      {"holds at creation", "Equal", 0, 0, true, true, {{5, true}, {0, true}}},
      {"strictly greater", "GreaterThan", 5, std::nullopt, true, false, {{5, false}, {6, true}, {7, true}, {0, true}}},
      {"a price counting down", "LessThan", 1, 3, true, false, {{2, false}, {1, false}, {0, true}, {0, true}}},
      {"not equal, key missing", "NotEqual", 0, std::nullopt, true, false, {{0, false}, {2, true}, {3, true}}},
      {"no rebuild wanted", "Equal", 0, 0, false, true, {{1, true}}},
      {"only its key: equal to 0, with a rebuild", nullptr, 0, 3, true, false, {{1, false}, {0, true}, {0, true}}},
  };
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one hub, so each gets its own key; otherwise a value left by one row would
    // decide how the next one starts.
    const std::string key = "key" + std::to_string(++row);
    const std::string id = "waiting" + std::to_string(row);
    // Has to come before the object is created, since the condition is already tested at creation.
    if (c.stored) hub->SetSetting(key, *c.stored);
    SetField(*hub, "buildNavMesh", false);
    SceneObject& object = c.type ? Waiting(id, key, c.type, c.target, c.updateNavmesh) : WaitingWithItsDefaults(id, key);
    EXPECT_EQ(object.ActiveSelf(), c.shownAtCreation);
    EXPECT_EQ(RebuildRequested(), c.shownAtCreation && c.updateNavmesh);
    bool wasShown = c.shownAtCreation;
    for (const auto& [value, shown] : c.writes) {
      SetField(*hub, "buildNavMesh", false);
      hub->SetSetting(key, value);
      EXPECT_EQ(object.ActiveSelf(), shown) << "after writing " << value;
      // In the "strictly greater" row, 5 leaves the object hidden, 6 shows it and requests a
      // rebuild, and 7 finds wasShown true, so no request is expected.
      EXPECT_EQ(RebuildRequested(), c.updateNavmesh && shown && !wasShown) << "after writing " << value;
      wasShown = shown;
    }
  }
}

TEST_F(ActivateOnSettingChangeTest, AComparisonNumberOutsideTheFourNeverHolds) {
  enum class StoredComparison { Unknown = 7 };
  scene.BeginBatch();
  SceneObject& object = scene.CreateObject("waiting");
  auto& waiting = object.AddComponent<ActivateOnSettingChange>();
  SetField(waiting, "key", std::string("shelf1"));
  SetField(waiting, "type", StoredComparison::Unknown);
  scene.EndBatch();
  // 0 would meet the default condition, and 7 equals the stored comparison number itself; neither
  // may show the object.
  for (int value : {0, 7, -1, 8}) hub->SetSetting("shelf1", value);
  EXPECT_FALSE(object.ActiveSelf());
  EXPECT_FALSE(RebuildRequested());
}

TEST_F(ActivateOnSettingChangeTest, ADestroyedWaitingObjectIgnoresLaterWrites) {
  LogCapture log;
  hub->SetSetting("shelf1", 4);
  SceneObject& object = Waiting("waiting", "shelf1", "Equal", 0);
  scene.Destroy(object);
  Frames(1);
  // With 4 stored the object started hidden, and this 0 meets its condition, so a listener still
  // acting would request a rebuild or log an error.
  hub->SetSetting("shelf1", 0);
  EXPECT_FALSE(RebuildRequested());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
