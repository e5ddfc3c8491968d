/*
 * Owns a scene together with the store its preferences use, starting them so that the store is in
 * place before the scene's waiting callbacks run, and tearing them down in the opposite order.
 * Load and storage errors in the constructor come out as StartupError. In each frame the caller
 * feeds the input first and then runs the frame.
 */
#include "app/session/GameSession.h"

#include "app/session/StartupError.h"
#include "engine/core/Errors.h"
#include "engine/input/Host.h"
#include "engine/input/Input.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/serialization/EngineComponents.h"
#include "engine/serialization/SceneLoader.h"
#include "engine/storage/Prefs.h"
#include "game/GameComponents.h"
#include "game/progress/GameSystem.h"
#include "services/ServicesComponents.h"
#include "utility/UtilityComponents.h"

namespace app {
namespace {

void RegisterAllComponents() {
  engine::RegisterEngineComponents();
  RegisterUtilityComponents();
  RegisterGameComponents();
  RegisterServicesComponents();
}

}  // namespace

GameSession::GameSession(const SessionOptions& options) : scenePath_(options.scene) {
  RegisterAllComponents();
  engine::Host::SetEditor(options.editor);
  scene_ = std::make_unique<engine::Scene>();

  // The creation callbacks wait in this outer batch until the store is open. When start-up is
  // refused the scene is dropped with them still waiting: no game code ever ran.
  scene_->BeginBatch();
  try {
    engine::SceneLoader::LoadFile(*scene_, scenePath_.string());
  } catch (const engine::SceneLoadError& e) {
    throw StartupError(e.what());
  }
  // Prefs does not point at the store yet, so a failure here leaves no pointer to take back.
  try {
    store_.emplace(engine::PersistentStore::Open(options.dataDir));
  } catch (const engine::StorageError& e) {
    throw StartupError(e.what());
  }
  // Prefs receives the address of the object inside store_, so it must be cleared before store_
  // goes away.
  engine::Prefs::Use(&*store_);
  engine::AnalyticsSdk::Configure(options.dataDir);
  try {
    scene_->EndBatch();
  } catch (...) {
    // The destructor will not run after this throw, so its order is repeated here: the scene goes
    // while Prefs can still reach the store, then the pointer is cleared.
    scene_.reset();
    engine::Prefs::Use(nullptr);
    throw;
  }
}

GameSession::~GameSession() {
  // Dropped explicitly, before Prefs is detached, so that code run by the scene's destruction
  // still finds the store.
  scene_.reset();
  engine::Prefs::Use(nullptr);
  engine::AnalyticsSdk::Configure({});
}

void GameSession::Feed(engine::InputSnapshot snapshot) { scene_->System<engine::Input>().Feed(std::move(snapshot)); }

void GameSession::Frame(engine::Micros delta) {
  // The SDK's pending work runs before the step, so what it changes is already in place for this
  // frame.
  engine::SocialSdk::Pump();
  scene_->Step(delta);
}

void GameSession::SaveOnQuit() {
  // The singleton is null when the scene has no game hub; there is then nothing to save.
  if (GameSystem::Singleton != nullptr) GameSystem::Singleton->SaveOnQuit();
}

}  // namespace app
