/*
 * Checks the search for the default scene file: SceneCandidates lists the places in order, and
 * FindDefaultScene returns the first that holds a file or throws a StartupError. The second test
 * builds a real folder tree and fills the places from last to first, so each new file has to win
 * over the one found before.
 */
#include "app/cli/DefaultScenePath.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/ChildProcess.h"
#include "app/session/StartupError.h"

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(DefaultScenePath, LooksBesideAnInstalledGameThenInTheSourceTreeAboveTheBuildThenWhereItWasBuilt) {
  const std::vector<fs::path> candidates = SceneCandidates("/opt/bookshop/bin", "/src/bookshop");
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], fs::path("/opt/bookshop/assets/scenes/shop.json"));
  EXPECT_EQ(candidates[1], fs::path("/opt/assets/scenes/shop.json"));
  EXPECT_EQ(candidates[2], fs::path("/src/bookshop/assets/scenes/shop.json"));
  // An empty source folder adds no candidate, leaving the two above the executable's folder: one
  // and two levels up.
  EXPECT_EQ(SceneCandidates("/opt/bookshop/bin", "").size(), 2u);
}

TEST(DefaultScenePath, TheFirstFileFoundWinsAndNoneFoundNamesEveryPlace) {
  app_test::TempDir root("bookshop-scene-path");
  const fs::path exeDir = root.Path() / "tree" / "build" / "release";
  const fs::path source = root.Path() / "elsewhere";
  fs::create_directories(exeDir);
  // EXPECT_THROW sees just the exception's type, so the message is checked inside the catch;
  // without the rethrow the macro would report that nothing was thrown.
  EXPECT_THROW(
      {
        try {
          FindDefaultScene(exeDir, source);
        } catch (const StartupError& e) {
          const std::string message = e.what();
          for (const fs::path& place : SceneCandidates(exeDir, source)) {
            EXPECT_NE(message.find(place.string()), std::string::npos) << message;
          }
          EXPECT_NE(message.find("--scene"), std::string::npos) << message;
          throw;
        }
      },
      StartupError);

  const fs::path built = source / "assets" / "scenes" / "shop.json";
  fs::create_directories(built.parent_path());
  std::ofstream(built) << "{}";
  EXPECT_EQ(FindDefaultScene(exeDir, source), built.lexically_normal());

  const fs::path inTree = root.Path() / "tree" / "assets" / "scenes" / "shop.json";
  fs::create_directories(inTree);  // a folder of that name is not the scene
  EXPECT_EQ(FindDefaultScene(exeDir, source), built.lexically_normal());
  // The empty folder has to go first, as a file cannot be opened for writing under its name.
  fs::remove(inTree);
  std::ofstream(inTree) << "{}";
  EXPECT_EQ(FindDefaultScene(exeDir, source), inTree.lexically_normal());
}

}  // namespace
}  // namespace app
