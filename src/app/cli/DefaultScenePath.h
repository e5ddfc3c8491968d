#pragma once
// Where the shop scene is found when the command line names none, first match wins:
//   1. <exe dir>/../assets/scenes/shop.json      an installed game (bin/bookshop beside assets/);
//   2. <exe dir>/../../assets/scenes/shop.json   a build folder inside the source tree (build/release/bookshop);
//   3. <source dir>/assets/scenes/shop.json      the source tree this executable was built from.
#include <filesystem>
#include <vector>

namespace app {

/// The candidates above, in order, for an executable in `exeDir` built from `sourceDir` (an empty
/// `sourceDir` leaves the third out).
std::vector<std::filesystem::path> SceneCandidates(const std::filesystem::path& exeDir,
                                                   const std::filesystem::path& sourceDir);

/// The first candidate that is a regular file. Throws StartupError listing every place it looked.
std::filesystem::path FindDefaultScene(const std::filesystem::path& exeDir, const std::filesystem::path& sourceDir);

/// The folder of the running executable (from /proc/self/exe, else from `argv0`).
std::filesystem::path ExecutableDir(const char* argv0);

}  // namespace app
