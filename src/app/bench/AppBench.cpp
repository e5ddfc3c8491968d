// app_bench: the shop as the player gets it, measured three ways.
//   BM_ShopFrame          frames per second at 1280 × 720: one game frame, the frame built from the
//                         scene, the 3D view and the overlay drawn and finished (glFinish), without
//                         presenting (goal: at least 120 under Mesa's llvmpipe with LP_NUM_THREADS=8).
//                         The argument is the multisampling asked for, as the game asks (GlRenderer
//                         uses none on a software rasterizer; the label says what was used).
//   BM_StartToFirstFrame  the bookshop executable started with --frames 1: the time it reports from
//                         the start of main() to its first frame shown, and from spawning it to its
//                         exit (goal for the first: at most 300 ms).
//   BM_Headless           simulated seconds per wall second of the headless run: the busy shop with
//                         customers, flowing and crowding (goal: at least 1,000), and the idle shop.
// The window benchmarks need a display: X11, xvfb-run, or SDL_VIDEODRIVER=offscreen (EGL).
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=8 build/release/src/app/app_bench
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/input/TouchTracker.h"
#include "app/platform/Window.h"
#include "app/render/GlRenderer.h"
#include "app/render/OverlayRenderer.h"
#include "app/session/GameSession.h"
#include "app/session/HeadlessRun.h"
#include "app/view/UiOverlay.h"
#include "app/view/WorldView.h"
#include "engine/core/Log.h"
#include "engine/rendering/Camera.h"
#include "support/BusyShop.h"
#include "engine/ui/UiSystem.h"
#include "game/progress/GameSystem.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kShop = fs::path(BOOKSHOP_SOURCE_DIR) / "assets" / "scenes" / "shop.json";

// A fresh data folder per benchmark run, removed afterwards: every run starts a new game.
class TempDataDir {
 public:
  TempDataDir() : path_(fs::temp_directory_path() / ("bookshop-bench-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
  }
  ~TempDataDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

void BM_ShopFrame(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  TempDataDir data;
  app::GameSession session({kShop, data.Path(), true});
  app::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.msaaSamples = 0;
  options.allowOffscreen = true;  // nothing is shown: the frames are only timed
  std::optional<app::Window> window;
  try {
    window.emplace(options);
  } catch (const app::WindowError& e) {
    state.SkipWithError(e.what());
    return;
  }
  app::GlRenderer renderer(&app::Window::GetProcAddress, static_cast<int>(state.range(0)));
  app::OverlayRenderer overlay;
  const app::InputFrame input = window->PollEvents();
  const int width = input.width, height = input.height;
  engine::Scene& scene = session.Scene();
  scene.System<engine::UiSystem>().SetScreenSize(width, height);
  if (engine::Camera* camera = engine::Camera::Main(scene)) camera->SetViewportSize(width, height);
  app::TouchTracker touches;
  app::UiOverlay ui;
  // Past the loading screen (the hub's start-up), so the rate is that of the shop as it plays.
  for (int i = 0; i < 600 && !(GameSystem::Singleton && GameSystem::Singleton->IsRunning()); ++i)
    session.Frame(engine::Scene::kHeadlessFrameDelta);
  std::size_t meshes = 0;
  for (auto _ : state) {
    session.Feed(touches.Update(input));
    session.Frame(engine::Scene::kHeadlessFrameDelta);
    app::DrawList frame;
    app::AddWorld(scene, frame);
    ui.Add(scene, frame);
    renderer.Render(frame, width, height);
    overlay.Render(frame.overlay, input, width, height, width, height, 1.0f / 60.0f);
    app::gl::Finish();
    meshes = frame.meshes.size();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshes"] = static_cast<double>(meshes);
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + ", " + std::to_string(renderer.MsaaSamples()) +
                 "x MSAA, " + window->VideoDriver());
}
BENCHMARK(BM_ShopFrame)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

struct ChildRun {
  int exitCode = -1;
  std::string log;
};

ChildRun RunGame(const std::vector<std::string>& args, const fs::path& logFile) {
  std::vector<std::string> argv{BOOKSHOP_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argp;
  for (std::string& a : argv) argp.push_back(a.data());
  argp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ChildRun run;
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(logFile);
  std::stringstream text;
  text << in.rdbuf();
  run.log = text.str();
  return run;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  TempDataDir data;
  const fs::path log = data.Path().string() + ".log";
  const std::regex shown("first frame shown ([0-9.]+) ms");
  double reported = 0;
  for (auto _ : state) {
    const ChildRun run = RunGame({"--frames", "1", "--data-dir", data.Path().string()}, log);
    std::smatch match;
    if (run.exitCode != 0 || !std::regex_search(run.log, match, shown)) {
      state.SkipWithError(("bookshop --frames 1 failed (exit " + std::to_string(run.exitCode) + "): " + run.log).c_str());
      break;
    }
    reported += std::stod(match[1]);
  }
  fs::remove(log);
  state.counters["first_frame_ms"] = reported / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The headless run of a busy shop (bench/support/BusyShop.h), brought to its busy state first
// (not timed); the idle case is the shipped shop from a fresh start, whose customers never come.
void BM_Headless(benchmark::State& state) {
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  const auto shopCase = static_cast<bench::ShopCase>(state.range(0));
  const double seconds = static_cast<double>(state.range(1));
  double game = 0, wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      bench::BusyShop shop(shopCase);
      if (shopCase != bench::ShopCase::Idle && !shop.WarmUp()) {
        state.SkipWithError("the crowd never reached 20 customers");
        break;
      }
      state.ResumeTiming();
      const app::HeadlessSummary summary = app::RunHeadless(shop.Session(), seconds);
      state.PauseTiming();
      game += summary.gameSeconds;
      wall += summary.wallSeconds;
    }
    state.ResumeTiming();
  }
  state.counters["game_s_per_s"] = wall > 0 ? game / wall : 0;
  state.SetLabel(bench::ShopCaseName(shopCase));
}
BENCHMARK(BM_Headless)
    ->ArgNames({"case", "seconds"})
    ->Args({static_cast<int>(bench::ShopCase::Flowing), 60})
    ->Args({static_cast<int>(bench::ShopCase::Crowding), 60})
    ->Args({static_cast<int>(bench::ShopCase::Idle), 600})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
