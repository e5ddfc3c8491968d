#pragma once
// The bookshop executable's exit statuses.
namespace app {

enum ExitCode : int {
  kExitOk = 0,
  kExitFailure = 1,   ///< the game failed while running (the log says why)
  kExitSetup = 2,     ///< bad command line, scene file or data folder: one line says which
  kExitNoWindow = 3,  ///< no window with an OpenGL 3.3 core context could be opened
};

}  // namespace app
