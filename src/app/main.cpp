// bookshop: the book shop game. See `bookshop --help` and the README for the options; exit
// statuses are in cli/ExitCode.h.
#include <chrono>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include "app/cli/CommandLine.h"
#include "app/cli/DefaultScenePath.h"
#include "app/cli/ExitCode.h"
#include "app/platform/Window.h"
#include "app/session/DesktopRun.h"
#include "app/session/GameSession.h"
#include "app/session/HeadlessRun.h"
#include "app/session/StartupError.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/storage/PersistentStore.h"

#ifndef BOOKSHOP_SOURCE_DIR
#define BOOKSHOP_SOURCE_DIR ""
#endif

// Sanitizer builds: the GL driver and D-Bus keep allocations past exit, reported from modules
// already unloaded, so no suppression can name them. Leak checks of our own code run in the unit
// tests and in headless runs with ASAN_OPTIONS=detect_leaks=1.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

int Run(const app::AppOptions& options, const char* argv0, std::chrono::steady_clock::time_point start) {
  app::SessionOptions session;
  session.scene = options.scene.empty() ? app::FindDefaultScene(app::ExecutableDir(argv0), BOOKSHOP_SOURCE_DIR)
                                        : options.scene;
  try {
    session.dataDir = options.dataDir.empty() ? engine::PersistentStore::DefaultDataDir() : options.dataDir;
  } catch (const engine::StorageError& e) {
    throw app::StartupError(e.what());
  }
  // The desktop is no editor: the mouse is a finger (TouchTracker), so the game plays as on a phone.
  session.editor = false;
  app::GameSession game(session);
  engine::Log::Info("bookshop: playing " + game.ScenePath().string() + ", progress in " + game.StoreFile().string());

  if (options.headless) {
    const app::HeadlessSummary summary = app::RunHeadless(game, options.seconds);
    game.SaveOnQuit();
    std::printf("%s\n", summary.Describe().c_str());
    return app::kExitOk;
  }
  app::DesktopOptions desktop;
  desktop.frames = options.frames;
  desktop.screenshot = options.screenshot;
  // A screenshot shows a chosen moment of the game, the same on every machine.
  desktop.fixedDelta = !options.screenshot.empty();
  desktop.window.vsync = options.screenshot.empty();
  desktop.processStart = start;
  app::RunDesktop(game, desktop);
  game.SaveOnQuit();
  return app::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  const std::variant<app::AppOptions, int> parsed = app::ParseCommandLine(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const app::AppOptions& options = std::get<app::AppOptions>(parsed);
  engine::Log::SetMinimumLevel(options.logLevel);
  try {
    return Run(options, argc > 0 ? argv[0] : nullptr, start);
  } catch (const app::StartupError& e) {
    engine::Log::Error(std::string("bookshop: ") + e.what());
    return app::kExitSetup;
  } catch (const app::WindowError& e) {
    engine::Log::Error(std::string("bookshop: ") + e.what());
    return app::kExitNoWindow;
  } catch (const std::bad_alloc&) {
    // Reached after the scene has been torn down, so the line below has memory again.
    engine::Log::Error("bookshop: out of memory; the game has stopped");
    return app::kExitFailure;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("bookshop: ") + e.what());
    return app::kExitFailure;
  }
}
