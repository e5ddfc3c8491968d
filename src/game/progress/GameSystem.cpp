#include "game/progress/GameSystem.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/rendering/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/timing/IntervalTimer.h"
#include "engine/tween/Tween.h"
#include "game/progress/SettingsCodec.h"
#include "game/zones/UpgradeTuning.h"

using namespace engine;

GameSystem& GameSystem::For(const engine::Component& user) {
  if (Singleton == nullptr)
    throw engine::MissingReferenceError("object '" + user.Object().Name() +
                                        "': there is no GameSystem in the scene; the scene needs one");
  return *Singleton;
}

void GameSystem::OnCreate() { StartUp().Forget(); }

void GameSystem::OnDestroy() {
  if (Singleton == this) {
    Singleton = nullptr;
    UpgradeTuning::SetLevelSource(nullptr);
  }
}

Task<void> GameSystem::StartUp() {
  // A: synchronous, inside the creation, before every other object's creation work.
  Singleton = this;
  UpgradeTuning::SetLevelSource([this](const std::string& key, int fallback) { return GetSetting(key, fallback); });
  loadingCanvas->SetActive(true);
  LoadSettings();
  IntervalTimer::Start(*this, 500, [this] {
    if (!buildNavMesh) return;
    buildNavMesh = false;
    navMeshSurface->Rebuild();
  });
  RefreshMoneyText();
  co_await Delay(2000);
  // B: the first frame at which 2000 ms of game time have passed.
  loadingCanvas->SetActive(false);
  StartTutorialAsync().Forget();
  IntervalTimer::Start(*this, 1000, [this] { SaveSettings(); });
  running_ = true;
}

void GameSystem::LoadSettings() {
  std::string text = "{}";
  bool readable = true;
  try {
    if (auto stored = Prefs::Store().Get(SettingsEntry)) text = *stored;
  } catch (const std::exception& e) {
    Log::Warning(std::string("GameSystem: the persistent store could not be read: ") + e.what());
    readable = false;
  }
  SettingsParseResult parsed = ParseSettings(text);
  if (readable && parsed.outcome == SettingsParseOutcome::Map) {
    _settings = std::move(parsed.settings);
    return;
  }
  _settings = OrderedIntMap();
  if (readable && parsed.outcome == SettingsParseOutcome::Null) return;
  // The first save would replace the unreadable text: keep it aside first. It reaches the disk in
  // the same transaction as that save, so it is never lost without the new store being there.
  if (readable) {
    try {
      PersistentStore& store = Prefs::Store();
      for (int n = 1;; ++n) {
        const std::string key = UnreadableBackupPrefix + std::to_string(n);
        if (!store.Has(key)) {
          store.Set(key, text);
          break;
        }
      }
    } catch (const std::exception& e) {
      Log::Warning(std::string("GameSystem: the unreadable progress could not be kept aside: ") + e.what());
    }
  }
  Log::Error("Failed to load setting.");
}

void GameSystem::SaveSettings() {
  std::string reason;
  try {
    PersistentStore& store = Prefs::Store();
    store.Set(SettingsEntry, EncodeSettings(_settings));
    store.Save();
    return;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "an unknown error";
  }
  Log::Error("Failed to save setting.");
  // The store's own reason tells the player what to mend; the same one every second tells nothing new.
  if (saveFailureReasons_.insert(reason).second) Log::Error(reason);
}

void GameSystem::SaveOnQuit() {
  if (running_) SaveSettings();
}

int GameSystem::GetSetting(const std::string& key, int defaultValue) const { return _settings.Get(key, defaultValue); }

void GameSystem::SetSetting(const std::string& key, int value) {
  _settings.Set(key, value);
  auto it = _listeners.find(key);
  if (it == _listeners.end()) return;
  // Only the listeners the key had when the write began: lists only grow, so those are the first
  // `count`. Each is called where it lives (a listener keeps its own state from call to call); a
  // deque keeps them in place while a listener adds more, and the map's nodes never move.
  auto& listeners = it->second;
  const std::size_t count = listeners.size();
  for (std::size_t i = 0; i < count; ++i) listeners[i](value);
}

void GameSystem::AddSettingListener(const std::string& key, std::function<void(int)> action) {
  if (action) _listeners[key].push_back(std::move(action));
}

int GameSystem::GetUnlockedShelfCount() const {
  int count = 0;
  for (const auto& entry : _settings)
    if (entry.key.rfind("shelf", 0) == 0 && entry.value == 0) ++count;
  return count;
}

int GameSystem::GetMoney() const { return GetSetting(MoneyKey, 0); }

namespace {
// |diff| without overflow: |-2 147 483 648| does not fit an int.
std::int64_t Magnitude(int diff) { return std::llabs(static_cast<std::int64_t>(diff)); }
}  // namespace

bool GameSystem::TryUseMoney(int diff) {
  const std::int64_t remaining = static_cast<std::int64_t>(GetMoney()) - Magnitude(diff);
  if (remaining < 0) return false;
  SetSetting(MoneyKey, static_cast<int>(remaining));
  RefreshMoneyText();
  return true;
}

void GameSystem::AddMoney(int diff, Transform& where) { EarnMoney(diff, Ref<Transform>(where)).Forget(); }

// Fire and forget from the first step: the balance and the label are updated before the first
// wait, so before AddMoney returns, and a failure anywhere (a listener of "Money", the label)
// ends this sequence with an error line instead of reaching the caller.
Task<void> GameSystem::EarnMoney(int diff, Ref<Transform> where) {
  const std::int64_t amount = Magnitude(diff);
  const std::int64_t total = std::min<std::int64_t>(static_cast<std::int64_t>(GetMoney()) + amount,
                                                    std::numeric_limits<std::int32_t>::max());
  SetSetting(MoneyKey, static_cast<int>(total));
  RefreshMoneyText();
  // The icon count in single precision, as the game has always counted it.
  const int count = static_cast<int>(std::floor(static_cast<float>(amount) / 10.0f)) + 1;
  for (int i = 0; i < count; ++i) {
    co_await Delay(100);
    SummonMoneyImage(where->Position());
  }
}

void GameSystem::SummonMoneyImage(Vector3 position) {
  Scene& scene = GetScene();
  SceneObject& icon = scene.Clone(moneyImageTemplate->Object(), {.parent = &moneyCanvas->GetTransform()});
  icon.SetActive(true);
  Camera* camera = Camera::Main();
  if (!camera) throw MissingReferenceError("GameSystem: there is no main camera to place a money icon with");
  icon.GetTransform().SetPosition(camera->WorldToScreenPoint(position));
  const Vector3 target = moneyTarget->GetTransform().Position();
  Ref<SceneObject> iconRef(icon);
  Tween::Move(icon.GetTransform(), target, 0.7f).OnComplete([iconRef] {
    if (SceneObject* o = iconRef.TryGet()) Scene::Current().Destroy(*o);
  });
}

void GameSystem::RefreshMoneyText() { moneyText->SetText("$" + std::to_string(GetMoney())); }
