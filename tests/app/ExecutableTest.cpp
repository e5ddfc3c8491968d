// The bookshop executable as the player and the end-to-end checks run it: a headless run of the
// shop, the refusals of a bad setup, and a screenshot. Each runs the real program in a child
// process with a data folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <stb/stb_image.h>  // the implementation is in libstb

#include "app/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using app_test::ChildResult;
using app_test::RunChild;
using app_test::TempDir;

constexpr int kExitSetup = 2, kExitNoWindow = 3;
const fs::path kTinyScene = fs::path(BOOKSHOP_SOURCE_DIR) / "tests" / "app" / "data" / "tiny.json";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<fs::path> FilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

class Executable : public ::testing::Test {
 protected:
  ChildResult Run(std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), BOOKSHOP_EXE);
    return RunChild(args, env, scratch_.Path());
  }
  TempDir scratch_{"bookshop-exe-scratch"};
  TempDir dir_{"bookshop-exe"};
};

TEST_F(Executable, HeadlessShopRunsTenSecondsOfGameTimeWithItsStoreInTheDataFolder) {
  const fs::path data = dir_.Path() / "data";
  // Leak checks of the game's own code: the headless run loads no GL driver.
  const ChildResult result =
      Run({"--headless", "--seconds", "10", "--data-dir", data.string()}, {"ASAN_OPTIONS=detect_leaks=1"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The default scene: the shop of this source tree.
  EXPECT_NE(result.err.find("assets/scenes/shop.json"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("[error]"), std::string::npos) << result.err;
  ASSERT_EQ(Lines(result.out).size(), 1u) << result.out;
  EXPECT_NE(result.out.find("headless: 600 frames, 10.00 s of game time"), std::string::npos) << result.out;
  EXPECT_TRUE(fs::is_regular_file(data / "progress.sqlite3"));
}

struct BadScene {
  const char* name;
  const char* text;     // written as the scene file; nullptr: no file at all
  const char* message;  // what the one line must say
};

void PrintTo(const BadScene& c, std::ostream* os) { *os << c.name; }

class ExecutableRefusesScene : public Executable, public ::testing::WithParamInterface<BadScene> {};

TEST_P(ExecutableRefusesScene, WithOneLineAndStatusTwoWithoutCreatingTheDataFolder) {
  const fs::path scene = dir_.Path() / "scene.json";
  if (GetParam().text != nullptr) std::ofstream(scene) << GetParam().text;
  const fs::path data = dir_.Path() / "data";
  for (const char* mode : {"--headless", "--frames"}) {
    std::vector<std::string> args{"--scene", scene.string(), "--data-dir", data.string(), mode};
    if (std::string(mode) == "--frames") args.push_back("1");
    const ChildResult result = Run(args);
    EXPECT_EQ(result.exitCode, kExitSetup) << mode << ": " << result.err;
    const std::vector<std::string> lines = Lines(result.err);
    ASSERT_EQ(lines.size(), 1u) << mode << ": " << result.err;
    EXPECT_NE(lines[0].find("scene.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().message), std::string::npos) << lines[0];
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_FALSE(fs::exists(data)) << mode;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExecutableRefusesScene,
    ::testing::Values(BadScene{"Missing", nullptr, "cannot open the scene file"},
                      BadScene{"NotJson", "{\"objects\": [", "invalid JSON"},
                      BadScene{"UnknownComponent",
                               "{\"objects\": [{\"id\": \"a\", \"components\": [{\"type\": \"Teleporter\"}]}]}",
                               "Teleporter"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Executable, RefusesADataFolderThatCannotBeMadeAndWritesNothing) {
  const fs::path blocker = dir_.Path() / "plain-file";
  std::ofstream(blocker) << "not a folder";
  const std::vector<fs::path> before = FilesUnder(dir_.Path());
  const ChildResult result =
      Run({"--headless", "--scene", kTinyScene.string(), "--data-dir", (blocker / "data").string()});
  EXPECT_EQ(result.exitCode, kExitSetup) << result.err;
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_EQ(lines.size(), 1u) << result.err;
  EXPECT_NE(lines[0].find("plain-file/data"), std::string::npos) << lines[0];
  EXPECT_EQ(FilesUnder(dir_.Path()), before);
  EXPECT_EQ(app_test::ReadFile(blocker), "not a folder");
}

TEST_F(Executable, RunawayCopiesRunOutOfMemoryAndEndWithStatusOneAndOneLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator aborts instead of failing an allocation";
#else
  // A template that copies itself every fixed step, in a process allowed 400 MB of address space.
  const fs::path scene = fs::path(BOOKSHOP_SOURCE_DIR) / "tests" / "app" / "data" / "self-copying.json";
  const ChildResult result = RunChild({"/bin/sh", "-c", "ulimit -v 400000 && exec \"$@\"", "sh", BOOKSHOP_EXE,
                                       "--headless", "--seconds", "600", "--log-level", "warning", "--scene",
                                       scene.string(), "--data-dir", (dir_.Path() / "data").string()},
                                      {}, scratch_.Path());
  EXPECT_EQ(result.exitCode, 1) << result.err;
  const std::vector<std::string> lines = Lines(result.err);
  ASSERT_EQ(lines.size(), 1u) << result.err;
  EXPECT_NE(lines[0].find("out of memory"), std::string::npos) << lines[0];
#endif
}

TEST_F(Executable, RefusesABadCommandLineWithStatusTwo) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--seconds", "5"},                         // needs --headless
           {"--headless", "--seconds", "-1"},
           {"--headless", "--seconds", "nan"},
           {"--headless", "--screenshot", "x.png"},
           {"--frames", "0"},
           {"--log-level", "chatty"},
           {"--no-such-option"}}) {
    const ChildResult result = Run(args);
    EXPECT_EQ(result.exitCode, kExitSetup) << args[0] << " " << (args.size() > 1 ? args[1] : "") << ": " << result.err;
    EXPECT_FALSE(fs::exists(dir_.Path() / "data"));
  }
}

TEST_F(Executable, APlayersRunWithoutADisplayExitsThreeWithOneLineInsteadOfAnInvisibleWindow) {
  if (!app_test::OnPath("timeout")) GTEST_SKIP() << "needs coreutils' timeout, in case the game would run on";
  // No X11, no Wayland, no driver asked for: SDL would fall back to its offscreen driver.
  const ChildResult result =
      RunChild({"timeout", "60", BOOKSHOP_EXE, "--data-dir", (dir_.Path() / "data").string()},
               {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="}, scratch_.Path());
  EXPECT_EQ(result.exitCode, kExitNoWindow) << result.err;
  std::vector<std::string> errors;
  for (const std::string& line : Lines(result.err)) {
    if (line.find("[error]") != std::string::npos) errors.push_back(line);
  }
  ASSERT_EQ(errors.size(), 1u) << result.err;
  EXPECT_NE(errors[0].find("no display"), std::string::npos) << errors[0];
}

// --- the screenshot --------------------------------------------------------------------------

struct Route {
  std::string name;
  std::vector<std::string> prefix;  // put before the game's command line
  std::vector<std::string> env;
};

// A display with OpenGL 3.3 core: the current X display, a private one from xvfb-run, or SDL's
// offscreen (EGL) driver, tried in that order.
std::vector<Route> Routes() {
  std::vector<Route> routes;
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') routes.push_back({"DISPLAY", {}, {}});
  if (app_test::OnPath("xvfb-run")) routes.push_back({"xvfb-run", {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"}, {}});
  routes.push_back({"SDL offscreen", {}, {"SDL_VIDEODRIVER=offscreen"}});
  return routes;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;

  // Spread of brightness over a tile: 0 for one flat colour.
  double Variance(int x0, int y0, int w, int h) const {
    double sum = 0, sumSq = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        const double luma = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
        sum += luma;
        sumSq += luma * luma;
      }
    }
    const double n = static_cast<double>(w) * h;
    return sumSq / n - (sum / n) * (sum / n);
  }
};

std::optional<Picture> LoadPng(const fs::path& file) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
  if (data == nullptr) return std::nullopt;
  Picture picture{w, h, std::vector<unsigned char>(data, data + static_cast<std::size_t>(w) * h * 3)};
  stbi_image_free(data);
  return picture;
}

TEST_F(Executable, ScreenshotOfTheShopShowsTheShopAndTheMoneyCounter) {
  const fs::path shot = dir_.Path() / "shot.png";
  std::string tried;
  std::optional<ChildResult> done;
  for (const Route& route : Routes()) {
    std::vector<std::string> argv = route.prefix;
    // 150 frames of 1/60 s: past the loading screen, which covers the first two seconds.
    argv.insert(argv.end(), {BOOKSHOP_EXE, "--screenshot", shot.string(), "--frames", "150", "--data-dir",
                             (dir_.Path() / "data").string()});
    ChildResult result = RunChild(argv, route.env, scratch_.Path());
    if (result.exitCode == 0) {
      done = result;
      break;
    }
    if (result.exitCode != kExitNoWindow && result.err.find("bookshop:") != std::string::npos) {
      FAIL() << "the game failed via " << route.name << " with exit code " << result.exitCode << ":\n" << result.err;
    }
    tried += "\n  " + route.name + ": exit " + std::to_string(result.exitCode) + ": " + result.err;
  }
  if (!done) GTEST_SKIP() << "no display gives an OpenGL 3.3 core context here; tried:" << tried;
  // The frame rate is that of the frames after the loading screen, which lasts 2 s of game time:
  // 120 of the 150 frames.
  const std::regex rate("per second after loading \\(([0-9]+) frames\\)");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(done->err, match, rate)) << done->err;
  EXPECT_NEAR(std::stoi(match[1]), 30, 2) << match[0];

  const std::optional<Picture> picture = LoadPng(shot);
  ASSERT_TRUE(picture) << "not a readable PNG: " << shot << ": " << stbi_failure_reason();
  EXPECT_EQ(picture->width, 1280);
  EXPECT_EQ(picture->height, 720);
  // A grid of tiles over the picture: a renderer that drew nothing, only the clear colour, or a
  // loading screen leaves most of them flat.
  int busy = 0, tiles = 0;
  for (int ty = 0; ty < 4; ++ty) {
    for (int tx = 0; tx < 4; ++tx) {
      ++tiles;
      if (picture->Variance(tx * 320, ty * 180, 320, 180) > 20.0) ++busy;
    }
  }
  EXPECT_GE(busy, tiles / 2) << busy << " of " << tiles << " tiles show detail";
  EXPECT_GT(picture->Variance(0, 0, 240, 110), 200.0) << "the money counter is missing from the top left";
}

}  // namespace
