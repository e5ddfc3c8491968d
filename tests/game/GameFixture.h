#pragma once
// A scene with the hub of the shop (GameSystem) over a store in a temporary folder, every
// component type registered, for tests of the game's behaviours.
#include <optional>

#include "engine/core/Log.h"
#include "engine/serialization/EngineComponents.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/TempFolder.h"
#include "game/GameComponents.h"
#include "game/progress/GameSystem.h"
#include "support/FieldSetter.h"
#include "support/SceneFixture.h"

class GameTest : public SceneTest {
 protected:
  engine::testing::TempFolder folder;
  std::optional<engine::PersistentStore> store;
  GameSystem* hub = nullptr;

  void SetUp() override {
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    store.emplace(engine::PersistentStore::Open(folder.Path()));
    engine::Prefs::Use(&*store);
    scene.BeginBatch();
    engine::SceneObject& loading = scene.CreateObject("loading");
    engine::SceneObject& label = scene.CreateObject("money");
    hub = &scene.CreateObject("game").AddComponent<GameSystem>();
    SetRef(*hub, "loadingCanvas", loading);
    SetRef(*hub, "moneyText", label.AddComponent<engine::Text>());
    scene.EndBatch();
  }
  void TearDown() override { engine::Prefs::Use(nullptr); }
};
