// The bookshop executable as the player and the end-to-end checks run it: a headless run of the
// shop, the refusals of a bad setup, and a screenshot. Each runs the real program in a child
// process with a data folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>
#include <stb/stb_image.h>  // the implementation is in libstb
#include <unistd.h>

#include "app/ChildProcess.h"
#include "engine/storage/PersistentStore.h"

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

// The one line a refused start prints, when there is exactly one.
std::string OneLine(const ChildResult& result) {
  const std::vector<std::string> lines = Lines(result.err);
  EXPECT_EQ(lines.size(), 1u) << result.err;
  return lines.empty() ? std::string() : lines.back();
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

TEST_F(Executable, RefusesASceneThatIsNotARegularFileOrTooLargeBeforeReadingIt) {
  // A sound scene, padded with blanks past the 1 MiB a scene file may hold.
  const fs::path large = dir_.Path() / "large.json";
  std::ofstream(large) << R"({"objects": []})" << std::string(std::size_t{1} << 20, ' ');
  const fs::path data = dir_.Path() / "data";
  struct Case {
    fs::path scene;
    const char* message;
  };
  for (const Case& c : {Case{"/dev/null", "is not a regular file"}, Case{large, "larger than 1048576 bytes"}}) {
    const ChildResult result =
        Run({"--headless", "--seconds", "0", "--scene", c.scene.string(), "--data-dir", data.string()});
    EXPECT_EQ(result.exitCode, kExitSetup) << c.scene << ": " << result.err;
    const std::string line = OneLine(result);
    EXPECT_NE(line.find(c.scene.string() + ": "), std::string::npos) << line;
    EXPECT_NE(line.find(c.message), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(data));
  }
}

TEST_F(Executable, RunningOutOfMemoryWhileLoadingASceneIsStatusTwoNamingIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator ends the process when memory runs out instead of throwing";
#endif
  // Within the size bound, but an id of a million characters, on a machine with 6 MB to spare.
  const fs::path scene = dir_.Path() / "long-id.json";
  std::ofstream(scene) << R"({"objects": [{"id": ")" << std::string(1000000, 'x') << R"("}]})";
  app_test::ChildSetup small;
  small.dataLimit = 6 << 20;
  const fs::path data = dir_.Path() / "data";
  const ChildResult result = RunChild(
      {BOOKSHOP_EXE, "--headless", "--seconds", "0", "--scene", scene.string(), "--data-dir", data.string()}, {},
      scratch_.Path(), small);
  EXPECT_EQ(result.exitCode, kExitSetup) << result.err;
  const std::string line = OneLine(result);
  EXPECT_NE(line.find(scene.string() + ": not enough memory"), std::string::npos) << line;
  EXPECT_FALSE(fs::exists(data));
}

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
  // The default data folder lies in this test's folder, so a run that falls back to it shows.
  const fs::path xdg = dir_.Path() / "xdg";
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--seconds", "5"},                         // needs --headless
           {"--headless", "--seconds", "-1"},
           {"--headless", "--seconds", "nan"},
           {"--headless", "--screenshot", "x.png"},
           {"--frames", "0"},
           {"--log-level", "chatty"},
           {"--no-such-option"},
           {"--headless", "--seconds", "0", "--data-dir", ""}}) {  // not the default folder
    const ChildResult result = Run(args, {"XDG_DATA_HOME=" + xdg.string()});
    EXPECT_EQ(result.exitCode, kExitSetup) << args[0] << " " << (args.size() > 1 ? args[1] : "") << ": " << result.err;
    EXPECT_FALSE(fs::exists(dir_.Path() / "data"));
    EXPECT_FALSE(fs::exists(xdg));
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

// --- the progress store ------------------------------------------------------------------------

// Every file under `dir` with its bytes.
std::vector<std::pair<fs::path, std::string>> Snapshot(const fs::path& dir) {
  std::vector<std::pair<fs::path, std::string>> files;
  for (const fs::path& file : FilesUnder(dir)) files.emplace_back(file, app_test::ReadFile(file));
  return files;
}

TEST_F(Executable, RefusesAStoreItCannotWriteWithOneLineNamingTheFile) {
  const fs::path data = dir_.Path() / "data";
  ASSERT_EQ(Run({"--headless", "--seconds", "0", "--scene", kTinyScene.string(), "--data-dir", data.string()}).exitCode,
            0);
  const fs::path file = data / "progress.sqlite3";
  app_test::ChildSetup setup;
  fs::path exe = BOOKSHOP_EXE, scene = kTinyScene;
  if (::geteuid() == 0) {
    // File modes do not stop root: the game runs as another user, for whom the folder is writable
    // and the file, root's, is not. That user reaches the game and its scene through this test's
    // folder (the build may lie in a folder only root can enter).
    fs::permissions(data, fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    setup.user = 65534;
    const fs::path reachable = scratch_.Path() / "game";
    fs::create_directories(reachable);
    std::error_code linked;
    fs::create_hard_link(exe, reachable / "bookshop", linked);
    if (linked) fs::copy_file(exe, reachable / "bookshop");
    fs::copy_file(scene, reachable / "tiny.json");
    exe = reachable / "bookshop";
    scene = reachable / "tiny.json";
  } else {
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  }
  const auto before = Snapshot(dir_.Path());
  const ChildResult result = RunChild({exe.string(), "--headless", "--scene", scene.string(), "--data-dir",
                                       data.string()},
                                      {}, scratch_.Path(), setup);
  EXPECT_EQ(result.exitCode, kExitSetup) << result.err;
  const std::string line = OneLine(result);
  EXPECT_NE(line.find(file.string()), std::string::npos) << line;
  EXPECT_NE(line.find("cannot be written"), std::string::npos) << line;
  EXPECT_EQ(Snapshot(dir_.Path()), before);
}

TEST_F(Executable, RefusesASecondCopyOnTheSameDataFolder) {
  const fs::path data = dir_.Path() / "data";
  app_test::Child first = app_test::Child::Start(
      {BOOKSHOP_EXE, "--headless", "--seconds", "1e9", "--scene", kTinyScene.string(), "--data-dir", data.string()}, {},
      scratch_.Path());
  ASSERT_TRUE(first.WaitForErr("bookshop: playing", std::chrono::seconds(60))) << first.Err();
  // The same folder by another name is the same folder.
  const ChildResult second = Run({"--headless", "--seconds", "0", "--scene", kTinyScene.string(), "--data-dir",
                                  (dir_.Path() / "." / "data" / "").string()});
  EXPECT_EQ(second.exitCode, kExitSetup) << second.err;
  const std::string line = OneLine(second);
  EXPECT_NE(line.find("data"), std::string::npos) << line;
  EXPECT_NE(line.find("in use by another copy"), std::string::npos) << line;
}

struct ForeignPrefs {
  const char* name;
  const char* sql;  // builds the database the game finds
  const char* why;  // what the line says of it
};

void PrintTo(const ForeignPrefs& c, std::ostream* os) { *os << c.name; }

class ExecutableRefusesForeignPrefs : public Executable, public ::testing::WithParamInterface<ForeignPrefs> {};

TEST_P(ExecutableRefusesForeignPrefs, WithOneLineAndTheFileLeftAsItWas) {
  const fs::path data = dir_.Path() / "data";
  fs::create_directories(data);
  const fs::path file = data / "progress.sqlite3";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr);
    EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  const auto before = Snapshot(dir_.Path());
  const ChildResult result = Run({"--headless", "--scene", kTinyScene.string(), "--data-dir", data.string()});
  EXPECT_EQ(result.exitCode, kExitSetup) << result.err;
  const std::string line = OneLine(result);
  EXPECT_NE(line.find(file.string()), std::string::npos) << line;
  EXPECT_NE(line.find("\"prefs\""), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().why), std::string::npos) << line;
  EXPECT_EQ(Snapshot(dir_.Path()), before);  // no -wal, no -shm, not switched to WAL
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ExecutableRefusesForeignPrefs,
    ::testing::Values(
        ForeignPrefs{"OtherColumns", "CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB); INSERT INTO prefs VALUES('a', x'00');",
                     "(name TEXT PRIMARY KEY, data BLOB)"},
        ForeignPrefs{"NoKey", "CREATE TABLE prefs(key TEXT, value TEXT NOT NULL); INSERT INTO prefs VALUES('Settings', '{}');",
                     "(key TEXT, value TEXT NOT NULL)"},
        ForeignPrefs{"KeyOverBoth", "CREATE TABLE prefs(key TEXT, value TEXT NOT NULL, PRIMARY KEY(key, value));",
                     "(key TEXT PRIMARY KEY, value TEXT PRIMARY KEY NOT NULL)"},
        ForeignPrefs{"OtherColumnsInWalMode", "PRAGMA journal_mode=WAL; CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB);",
                     "(name TEXT PRIMARY KEY, data BLOB)"},
        ForeignPrefs{"View", "CREATE TABLE t(key TEXT PRIMARY KEY, value TEXT NOT NULL); CREATE VIEW prefs AS SELECT * FROM t;",
                     "it is a view"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Executable, AFirstStartOnAFullDiskLeavesNoFilesBehind) {
  // The limit on the size of any file the game writes stands in for the full disk.
  app_test::ChildSetup full;
  full.fileSizeLimit = 4096;
  for (const fs::path& data : {dir_.Path() / "data", dir_.Path() / "new" / "nested" / "data"}) {
    const ChildResult result = RunChild({BOOKSHOP_EXE, "--headless", "--scene", kTinyScene.string(), "--data-dir",
                                         data.string()},
                                        {}, scratch_.Path(), full);
    EXPECT_EQ(result.exitCode, kExitSetup) << result.err;
    EXPECT_NE(OneLine(result).find(data.string()), std::string::npos) << result.err;
    EXPECT_EQ(FilesUnder(dir_.Path()), std::vector<fs::path>{}) << data;
  }
}

// The shop with the shopkeeper standing on the purchase area of the second shelves ("shelf2") from
// the start: from half a second on it pays one unit every 50 ms while the money lasts, so the
// progress changes all the time.
fs::path ShopWithThePlayerOnTheShelfArea(const fs::path& dir) {
  std::string text = app_test::ReadFile(fs::path(BOOKSHOP_SOURCE_DIR) / "assets" / "scenes" / "shop.json");
  const std::string player = R"("id": "player", "name": "Player", "tag": "Player", "position": )";
  const std::size_t at = text.find(player + "[-1.25, 0, -5.4]");
  if (at == std::string::npos) return {};
  text.replace(at, player.size() + 16, player + "[3.7, 0, -0.6]");
  const fs::path scene = dir / "shop-on-the-area.json";
  std::ofstream(scene) << text;
  return scene;
}

void PresetProgress(const fs::path& data, const std::string& settings) {
  engine::PersistentStore store = engine::PersistentStore::Open(data);
  store.Set("Settings", settings);
  store.Save();
}

std::string StoredProgress(const fs::path& data) {
  return engine::PersistentStore::Open(data).Get("Settings").value_or("(none)");
}

TEST_F(Executable, AnOrderlyEndSavesWhatChangedSinceTheLastPerSecondSave) {
  const fs::path scene = ShopWithThePlayerOnTheShelfArea(dir_.Path());
  ASSERT_FALSE(scene.empty()) << "the shop no longer places the player as this test expects";
  // 60 left to pay: paid off at about 3.5 s, after the per-second save at 3 s.
  const std::string preset = R"({"Money":1000,"Tutorial":5,"shelf2":60})";
  struct Case {
    const char* seconds;
    std::vector<std::string> stored;  // parts of the text stored afterwards
  };
  for (const Case& c : {Case{"3.9", {R"("Money":940,)", R"("shelf2":0,)"}},
                        // Still behind the loading screen: the game saves nothing, at the end neither.
                        Case{"1.5", {preset}}}) {
    SCOPED_TRACE(c.seconds);
    const fs::path data = dir_.Path() / (std::string("data-") + c.seconds);
    PresetProgress(data, preset);
    const ChildResult result =
        Run({"--headless", "--seconds", c.seconds, "--scene", scene.string(), "--data-dir", data.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string stored = StoredProgress(data);
    for (const std::string& part : c.stored) EXPECT_NE(stored.find(part), std::string::npos) << stored;
  }
}

TEST_F(Executable, ASaveThatFailsLaterLogsEachFailureAndEachOfItsReasonsOnce) {
  const fs::path scene = ShopWithThePlayerOnTheShelfArea(dir_.Path());
  ASSERT_FALSE(scene.empty()) << "the shop no longer places the player as this test expects";
  const fs::path data = dir_.Path() / "data";
  PresetProgress(data, R"({"Money":100000,"Tutorial":5,"shelf2":100000})");
  // Room for the store and its first saves (one WAL frame of 4 KB each), then the disk is "full".
  app_test::ChildSetup filling;
  filling.fileSizeLimit = 64 * 1024;
  const ChildResult result = RunChild(
      {BOOKSHOP_EXE, "--headless", "--seconds", "40", "--scene", scene.string(), "--data-dir", data.string()}, {},
      scratch_.Path(), filling);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  int failures = 0;
  std::vector<std::string> reasons;
  for (const std::string& line : Lines(result.err)) {
    if (line == "[error] Failed to save setting.") ++failures;
    else if (line.find("cannot save") != std::string::npos) reasons.push_back(line);
  }
  EXPECT_GE(failures, 10) << result.err;
  ASSERT_FALSE(reasons.empty()) << result.err;
  EXPECT_LE(reasons.size(), 3u) << result.err;
  for (const std::string& reason : reasons) {
    EXPECT_EQ(reason.rfind("[error] ", 0), 0u) << reason;
    EXPECT_NE(reason.find((data / "progress.sqlite3").string()), std::string::npos) << reason;
    EXPECT_EQ(std::count(reasons.begin(), reasons.end(), reason), 1) << reason;
  }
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
