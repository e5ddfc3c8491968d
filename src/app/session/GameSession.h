#pragma once
// GameSession: the shop scene loaded from its file, the progress store open in the data folder,
// and one frame of the game as every host runs it (headless or in a window).
//
// Start-up order, chosen so that a bad setup leaves no trace: the scene file is read and checked
// first and its objects are built with their creation callbacks held back; only then is the data
// folder created, locked for this copy of the game and the store opened; then the callbacks run
// (the game's hub reads its progress there). A refused scene file therefore never creates the data
// folder, and a data folder that cannot be used (another copy's, an unwritable store) stops the game
// before any game code ran.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/Time.h"
#include "engine/input/InputSnapshot.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PersistentStore.h"

namespace app {

struct SessionOptions {
  std::filesystem::path scene;    ///< the scene file
  std::filesystem::path dataDir;  ///< the folder of the progress store and the analytics events
  bool editor = false;            ///< the mouse stands in for the finger (the desktop window)
};

class GameSession {
 public:
  /// Registers the component types, loads the scene and opens the store as described above. Throws
  /// StartupError with one line naming the file or folder and the reason. One session at a time:
  /// it makes its scene current and its store the game's (Prefs) for its life.
  explicit GameSession(const SessionOptions& options);
  /// Tears the scene down, then closes the store (writes the game never saved are dropped).
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  engine::Scene& Scene() { return *scene_; }
  const std::filesystem::path& ScenePath() const { return scenePath_; }
  const std::filesystem::path& StoreFile() const { return store_->FilePath(); }

  /// Hands over what the pointer devices showed since the last frame; read by the next Frame().
  void Feed(engine::InputSnapshot snapshot);
  /// One frame of `delta` real microseconds: the social SDK's pending work first (it completes
  /// on the next frame), then the scene's frame (input, start, fixed steps, frame callbacks, ...).
  void Frame(engine::Micros delta);
  /// The orderly end (the player quit, the frames or the headless time are done): the game saves
  /// its progress once more (GameSystem::SaveOnQuit), so what happened since the last per-second
  /// save is kept. Nothing is saved when the game has not finished starting. Not called when the
  /// run failed.
  void SaveOnQuit();

 private:
  std::filesystem::path scenePath_;
  std::optional<engine::PersistentStore> store_;
  std::unique_ptr<engine::Scene> scene_;
};

}  // namespace app
