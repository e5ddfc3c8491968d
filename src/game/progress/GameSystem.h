#pragma once
// GameSystem: the hub of the shop. It holds the progress store — one map from string keys to
// 32-bit integers with per-key listeners — loads it from the persistent store's "Settings" entry
// at start, saves it there every second (and once more at an orderly end of the game, so the last
// second is not lost), runs the start-up sequence behind the loading canvas,
// rebuilds the walkable surface on request, and keeps the money balance, its label and the
// flying money icons.
//
// Creation order -1000000: its creation runs before any other object's of the loaded scene, so
// the store exists (and holds the loaded progress) before anyone reads or writes it.
// Two seconds after its creation it hides the loading canvas, starts the tutorial (Tutorial.cpp)
// and starts saving.
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/async/Task.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/rendering/VirtualCamera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/OrderedIntMap.h"
#include "game/zones/BuyUpgradeArea.h"

class GameSystem final : public engine::Component {
 public:
  /// The hub, set first thing when it is created; null in a scene that holds none.
  static inline GameSystem* Singleton = nullptr;
  /// The hub for `user`, which cannot work without one; a scene that holds none throws a
  /// MissingReferenceError naming `user`'s object, so that sequence ends with a line saying the fix.
  static GameSystem& For(const engine::Component& user);

  /// The persistent entry that holds the whole store as JSON.
  static constexpr const char* SettingsEntry = "Settings";
  /// Prefix of the entries that keep an unreadable "Settings" text aside (one per failed load,
  /// numbered from 1, never overwritten), so a player's progress can be recovered by hand.
  static constexpr const char* UnreadableBackupPrefix = "Settings.unreadable.";

  int ExecutionOrder() const override { return -1000000; }

  template <class V>
  void Fields(V& v) {
    v("moneyText", moneyText);
    v("loadingCanvas", loadingCanvas);
    v("blankBookCam", blankBookCam);
    v("printerCam", printerCam);
    v("firstBookShelfCam", firstBookShelfCam);
    v("cashierCam", cashierCam);
    v("upgradeCam", upgradeCam);
    v("moneyCanvas", moneyCanvas);
    v("moneyImageTemplate", moneyImageTemplate);
    v("moneyTarget", moneyTarget);
    v("navMeshSurface", navMeshSurface);
    v("cashierClerkBuy", cashierClerkBuy);
    v("buildNavMesh", buildNavMesh);
  }

  // --- progress store ---
  /// The stored value, or `defaultValue` when the key is missing (reading adds nothing).
  int GetSetting(const std::string& key, int defaultValue) const;
  /// Stores the value, then calls the key's listeners (those it had when the write began) in the
  /// order added, also when the value is unchanged. A listener's exception stops the notice and
  /// reaches the caller; the value stays stored.
  void SetSetting(const std::string& key, int value);
  /// Appends a listener for `key`; it is not called now. There is no removal.
  void AddSettingListener(const std::string& key, std::function<void(int)> action);
  /// Requests a rebuild of the walkable surface at the rebuild poll's next tick.
  void BakeNavMesh() { buildNavMesh = true; }
  /// Stored keys that begin with "shelf" and hold 0.
  int GetUnlockedShelfCount() const;

  // --- money ---
  int GetMoney() const;
  /// Spends |diff| when the balance covers it (then refreshes the label); false otherwise.
  bool TryUseMoney(int diff);
  /// Adds |diff| (a balance that would pass 2 147 483 647 stays there), refreshes the label, then
  /// flies floor(|diff| / 10) + 1 money icons from `where` to the money target, one every 100 ms.
  /// One fire-and-forget sequence: a failure ends it with an error line and never reaches the
  /// caller (the balance is updated before it returns all the same).
  void AddMoney(int diff, engine::Transform& where);

  void OnCreate() override;
  void OnDestroy() override;

  /// True while the save timer runs (start-up finished).
  bool IsRunning() const { return running_; }
  /// The save of an orderly end (the player quits, a headless run ends): saves once as the save
  /// timer does, so nothing written since its last tick is lost. Does nothing before the start-up
  /// has reached its running state.
  void SaveOnQuit();
  const OrderedIntMap& Settings() const { return _settings; }

 private:
  engine::Task<void> StartUp();
  /// The tutorial sequence (Tutorial.cpp); returns at its first wait.
  engine::Task<void> StartTutorialAsync();
  void LoadSettings();
  void SaveSettings();
  void RefreshMoneyText();
  void SummonMoneyImage(engine::Vector3 position);
  /// AddMoney as one fire-and-forget sequence.
  engine::Task<void> EarnMoney(int diff, engine::Ref<engine::Transform> where);

  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::SceneObject> loadingCanvas;
  engine::Ref<engine::VirtualCamera> blankBookCam, printerCam, firstBookShelfCam, cashierCam, upgradeCam;
  engine::Ref<engine::Canvas> moneyCanvas;
  engine::Ref<engine::Image> moneyImageTemplate;
  engine::Ref<engine::Image> moneyTarget;
  engine::Ref<engine::WalkableSurface> navMeshSurface;
  engine::Ref<BuyUpgradeArea> cashierClerkBuy;
  bool buildNavMesh = false;

  OrderedIntMap _settings;
  std::unordered_map<std::string, std::deque<std::function<void(int)>>> _listeners;
  static constexpr const char* TutorialKey = "Tutorial";
  static constexpr const char* MoneyKey = "Money";
  bool running_ = false;
  std::set<std::string> saveFailureReasons_;  // each logged once
};
