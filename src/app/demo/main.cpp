// bookshop_render_demo: opens the window and draws the hard-coded demo shop, to see and test the
// renderer before the real scene feeds it.
//
//   bookshop_render_demo [--frames N] [--screenshot FILE] [--no-vsync] [--msaa SAMPLES]
//
// With --screenshot it draws N frames (default 5), saves the last one as PNG and exits. F2 shows
// frame statistics; Escape or closing the window quits.
// Exit codes: 0 done; 1 failed; 2 bad command line; 3 no window with an OpenGL 3.3 core context.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/demo/DemoScene.h"
#include "app/platform/Window.h"
#include "app/render/GlRenderer.h"
#include "app/render/OverlayRenderer.h"
#include "app/render/Screenshot.h"
#include "engine/core/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kExitNoContext = 3;

double MillisSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The joystick appears where a pointer goes down outside the buttons and follows it, its knob
// held within the ring, until that pointer lifts.
class JoystickHold {
 public:
  void Update(const app::InputFrame& input, const app::DrawList& frame) {
    for (const app::PointerEvent& e : input.pointerEvents) {
      if (e.phase == app::PointerPhase::Down && !held_ && !OnButton(frame, e.position)) {
        held_ = true;
        pointer_ = e.pointer;
        stick_.center = stick_.knob = e.position;
      } else if (held_ && e.pointer == pointer_) {
        if (e.phase == app::PointerPhase::Up) {
          held_ = false;
        } else {
          const engine::Vector2 offset = e.position - stick_.center;
          const float length = offset.Magnitude();
          stick_.knob = length > stick_.radius ? stick_.center + offset * (stick_.radius / length) : e.position;
        }
      }
    }
  }
  std::optional<app::OverlayJoystick> Shown() const {
    return held_ ? std::optional<app::OverlayJoystick>(stick_) : std::nullopt;
  }

 private:
  static bool OnButton(const app::DrawList& frame, engine::Vector2 p) {
    return std::any_of(frame.overlay.begin(), frame.overlay.end(), [&](const app::OverlayItem& item) {
      const auto* button = std::get_if<app::OverlayButton>(&item);
      return button && button->rect.Contains(p);
    });
  }
  bool held_ = false;
  std::int64_t pointer_ = 0;
  app::OverlayJoystick stick_;
};

int Run(int frameLimit, const std::string& screenshot, const app::WindowOptions& options) {
  const Clock::time_point start = Clock::now();
  std::optional<app::Window> window;
  try {
    window.emplace(options);
  } catch (const app::WindowError& e) {
    engine::Log::Error(e.what());
    return kExitNoContext;
  }
  app::GlRenderer renderer(&app::Window::GetProcAddress);
  app::OverlayRenderer overlay;
  engine::Log::Info("render demo: video driver " + window->VideoDriver() + ", " + app::GlRenderer::Describe() +
                    ", " + std::to_string(window->MsaaSamples()) + "x MSAA");

  app::demo::DemoState state;
  JoystickHold joystick;
  bool showStats = false;
  int frames = 0;
  Clock::time_point last = Clock::now(), afterFirst{};
  for (;;) {
    const app::InputFrame& input = window->PollEvents();
    if (input.quitRequested) break;
    if (input.minimized) {
      window->WaitForEvent(100);
      last = Clock::now();
      continue;
    }
    for (const std::string& key : input.keysPressed) {
      if (key == "F2") showStats = !showStats;
    }
    const Clock::time_point now = Clock::now();
    // Real frame time, clamped so a stall (a dragged window, a debugger) is not one giant step.
    const float delta = std::clamp(std::chrono::duration<float>(now - last).count(), 0.0f, 0.1f);
    last = now;
    state.timeSeconds += delta;

    const int width = window->DrawableWidth(), height = window->DrawableHeight();
    if (showStats && frames > 1) {
      state.statsLine = std::to_string(static_cast<int>(1.0f / std::max(delta, 1e-4f))) + " fps, " +
                        std::to_string(width) + " x " + std::to_string(height);
    } else {
      state.statsLine.clear();
    }
    app::DrawList frame = app::demo::BuildDemoFrame(state, width, height);
    joystick.Update(input, frame);
    if (const auto stick = joystick.Shown()) frame.overlay.push_back(*stick);

    renderer.Render(frame, width, height);
    for (int id : overlay.Render(frame.overlay, input, width, height, delta)) {
      if (id == app::demo::kUpgradeButtonId) engine::Log::Info("render demo: the Upgrade button was clicked");
    }
    ++frames;
    const bool lastFrame = frameLimit > 0 && frames >= frameLimit;
    if (lastFrame && !screenshot.empty()) {
      app::WritePng(app::CaptureFramebuffer(width, height), screenshot);
      engine::Log::Info("render demo: wrote " + screenshot + " (" + std::to_string(width) + " x " +
                        std::to_string(height) + ")");
    }
    window->SwapBuffers();
    if (frames == 1) {
      afterFirst = Clock::now();
      engine::Log::Info("render demo: first frame shown " + std::to_string(MillisSince(start)) +
                        " ms after start-up began");
    }
    if (lastFrame) break;
  }
  if (frames > 1) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - afterFirst).count();
    engine::Log::Info("render demo: " + std::to_string(frames - 1) + " frames after the first in " +
                      std::to_string(ms) + " ms, " + std::to_string((frames - 1) * 1000.0 / ms) + " fps");
  }
  return 0;
}

}  // namespace

// Sanitizer builds: the GL driver and D-Bus keep allocations past exit, reported from modules
// already unloaded, so no suppression can name them. Leak checks of our own code run in the unit
// tests; ASAN_OPTIONS=detect_leaks=1 turns them back on here.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

int main(int argc, char** argv) {
  CLI::App cli{"Draws the demo book shop with the desktop renderer."};
  int frames = 0;
  std::string screenshot;
  bool noVsync = false;
  app::WindowOptions options;
  cli.add_option("--frames", frames, "Frames to draw before exiting (default: until closed; 5 with --screenshot)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--screenshot", screenshot, "Save the last frame as this PNG file and exit");
  cli.add_flag("--no-vsync", noVsync, "Draw as fast as possible (for measuring)");
  cli.add_option("--msaa", options.msaaSamples, "Multisample count, 0 for none")->check(CLI::Range(0, 16));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e) == 0 ? 0 : 2;
  }
  if (!screenshot.empty() && frames == 0) frames = 5;
  options.vsync = !noVsync;
  try {
    return Run(frames, screenshot, options);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("render demo: ") + e.what());
    return 1;
  }
}
