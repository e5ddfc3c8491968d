#pragma once
// The bookshop command line (CLI11). `bookshop --help` prints it.
#include <filesystem>
#include <variant>

#include "engine/core/Log.h"

namespace app {

struct AppOptions {
  std::filesystem::path scene;    ///< empty: the default shop (DefaultScenePath.h)
  std::filesystem::path dataDir;  ///< empty: PersistentStore::DefaultDataDir()
  bool headless = false;
  double seconds = 10;            ///< game time of a headless run
  std::filesystem::path screenshot;
  int frames = 0;                 ///< window frames before exiting; 0 until the player quits
  engine::LogLevel logLevel = engine::LogLevel::Info;
};

/// Frames a screenshot run draws when --frames is not given: past the loading screen (2 s of game
/// time at 1/60 s per frame).
inline constexpr int kDefaultScreenshotFrames = 180;

/// The options of `argv`, or the exit status when the process should stop now: 0 after --help,
/// kExitSetup after a bad command line (CLI11 has printed why).
std::variant<AppOptions, int> ParseCommandLine(int argc, const char* const* argv);

}  // namespace app
