/*
 * Finds the shop scene by building a list of candidate paths and probing them in order on disk.
 * The folder of the executable, which the first two candidates start from, comes from a separate
 * lookup.
 */
#include "app/cli/DefaultScenePath.h"

#include <string>
#include <system_error>

#include "app/session/StartupError.h"

namespace app {

namespace fs = std::filesystem;

std::vector<fs::path> SceneCandidates(const fs::path& exeDir, const fs::path& sourceDir) {
  const fs::path shop = fs::path("assets") / "scenes" / "shop.json";
  // For /opt/shop/bin the first candidate is /opt/shop/assets/scenes/shop.json. The ".." is
  // removed from the text alone, without consulting the disk.
  std::vector<fs::path> candidates{(exeDir / ".." / shop).lexically_normal(),
                                   (exeDir / ".." / ".." / shop).lexically_normal()};
  if (!sourceDir.empty()) candidates.push_back((sourceDir / shop).lexically_normal());
  return candidates;
}

fs::path FindDefaultScene(const fs::path& exeDir, const fs::path& sourceDir) {
  std::string tried;
  for (const fs::path& candidate : SceneCandidates(exeDir, sourceDir)) {
    // With an error code, a path that cannot be examined counts as not found and the search goes
    // on instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  throw StartupError("cannot find the shop scene (looked in " + tried + "); pass one with --scene FILE");
}

fs::path ExecutableDir(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) exe = fs::absolute(argv0 != nullptr ? argv0 : "", ec);
  return exe.parent_path();
}

}  // namespace app
