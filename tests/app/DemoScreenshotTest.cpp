// Runs the render demo's screenshot path in a child process and checks the picture it saves. The
// child needs a display with OpenGL 3.3 core: the current X display, a private one from xvfb-run,
// or SDL's offscreen (EGL) driver, tried in that order. Without any, the test is skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>  // the implementation is in libstb

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kExitNoContext = 3;  // the demo's "no window with a GL 3.3 core context"

struct ChildResult {
  int exitCode = -1;
  std::string output;  // standard output and error
};

// Runs argv[0] from PATH with `extraEnv` ("NAME=value") added, without a shell.
ChildResult RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                const fs::path& logFile) {
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
  };
  std::vector<std::string> args = argv;
  std::vector<char*> argp = pointers(args), envp = pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  ChildResult result;
  const int spawned = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    result.output = "cannot start " + argv[0];
    return result;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream log(logFile);
  std::stringstream text;
  text << log.rdbuf();
  result.output = text.str();
  return result;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

struct Route {
  std::string name;
  std::vector<std::string> prefix;  // put before the demo's command line
  std::vector<std::string> env;
};

std::vector<Route> Routes() {
  std::vector<Route> routes;
  const char* display = std::getenv("DISPLAY");
  if (display != nullptr && *display != '\0') routes.push_back({"DISPLAY", {}, {}});
  if (OnPath("xvfb-run")) routes.push_back({"xvfb-run", {"xvfb-run", "-a", "-s", "-screen 0 1280x720x24"}, {}});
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

std::optional<Picture> Load(const fs::path& file) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
  if (data == nullptr) return std::nullopt;
  Picture picture{w, h, std::vector<unsigned char>(data, data + static_cast<std::size_t>(w) * h * 3)};
  stbi_image_free(data);
  return picture;
}

class DemoScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("bookshop-demo-shot-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path dir_;
};

TEST_F(DemoScreenshot, SavesAFullSizePictureOfTheShopAndItsOverlay) {
  const fs::path shot = dir_ / "shot.png";
  std::string tried;
  std::optional<ChildResult> done;
  for (const Route& route : Routes()) {
    std::vector<std::string> argv = route.prefix;
    argv.insert(argv.end(), {BOOKSHOP_RENDER_DEMO, "--screenshot", shot.string(), "--frames", "3"});
    std::vector<std::string> env = route.env;
    // The GL driver and D-Bus keep allocations past exit; in a sanitizer build they would fail the
    // child. Our own code's leaks are the unit tests' business.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    ChildResult result = RunChild(argv, env, dir_ / "demo.log");
    const bool demoRan = result.output.find("render demo:") != std::string::npos ||
                         result.output.find("Window:") != std::string::npos ||
                         result.output.find("Sanitizer") != std::string::npos;
    if (result.exitCode == 0) {
      done = result;
      break;
    }
    if (result.exitCode != kExitNoContext && demoRan) {
      FAIL() << "the demo failed via " << route.name << " with exit code " << result.exitCode << ":\n"
             << result.output;
    }
    tried += "\n  " + route.name + ": exit " + std::to_string(result.exitCode) + ": " + result.output;
  }
  if (!done) GTEST_SKIP() << "no display gives an OpenGL 3.3 core context here; tried:" << tried;

  ASSERT_TRUE(fs::exists(shot)) << done->output;
  const std::optional<Picture> picture = Load(shot);
  ASSERT_TRUE(picture) << "not a readable PNG: " << shot << ": " << stbi_failure_reason();
  EXPECT_EQ(picture->width, 1280);
  EXPECT_EQ(picture->height, 720);

  // A grid of tiles over the whole picture: a renderer that drew nothing, or only the clear
  // colour, or only the overlay, leaves most of them flat.
  int busy = 0, tiles = 0;
  for (int ty = 0; ty < 4; ++ty) {
    for (int tx = 0; tx < 4; ++tx) {
      ++tiles;
      if (picture->Variance(tx * 320, ty * 180, 320, 180) > 20.0) ++busy;
    }
  }
  EXPECT_GE(busy, tiles * 3 / 4) << busy << " of " << tiles << " tiles show detail";
  EXPECT_GT(picture->Variance(0, 0, 240, 100), 200.0) << "the money counter is missing from the top left";
}

}  // namespace
