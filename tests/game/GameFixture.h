#pragma once
// Scenes with the hub of the shop (GameSystem) over a store in a temporary folder, every component
// type registered, for tests of the game's behaviours.
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/serialization/EngineComponents.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TempFolder.h"
#include "game/GameComponents.h"
#include "game/progress/GameSystem.h"
#include "support/FieldSetter.h"
#include "support/SceneFixture.h"

/// A game started the way a player starts one: over a store that may hold saved progress.
class StartedGameTest : public SceneTest {
 protected:
  engine::testing::TempFolder folder;
  std::optional<engine::PersistentStore> store;
  GameSystem* hub = nullptr;

  void TearDown() override { engine::Prefs::Use(nullptr); }

  /// Registers every component type and opens the store, holding `settings` as the saved
  /// progress when given.
  void OpenStore(const char* settings = nullptr) {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    store.reset();  // one store per folder: the earlier one closes first
    store.emplace(engine::PersistentStore::Open(folder.Path()));
    if (settings) {
      store->Set(GameSystem::SettingsEntry, settings);
      store->Save();
    }
    engine::Prefs::Use(&*store);
  }
  /// Loads the hub (with its loading canvas and money label) and whatever `extra` adds, in one
  /// load batch, so creation runs in execution order as at a scene load.
  GameSystem& StartHub(const std::function<void(GameSystem&)>& extra = {}) {
    scene.BeginBatch();
    engine::SceneObject& loading = scene.CreateObject("loading");
    engine::SceneObject& label = scene.CreateObject("money");
    hub = &scene.CreateObject("game").AddComponent<GameSystem>();
    SetRef(*hub, "loadingCanvas", loading);
    SetRef(*hub, "moneyText", label.AddComponent<engine::Text>());
    if (extra) extra(*hub);
    scene.EndBatch();
    return *hub;
  }
};

/// A fresh game, already started, with the tutorial marked finished: these scenes have no
/// stations for it to show.
class GameTest : public StartedGameTest {
 protected:
  void SetUp() override {
    OpenStore("{\"Tutorial\":5}");
    StartHub();
  }
};
