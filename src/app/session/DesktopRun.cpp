/*
 * Runs the game loop in a window: it polls events, steps the session, draws the result and then
 * delivers button clicks. The input of one pass feeds that same pass's frame, while clicks come
 * out of drawing the overlay and so change the game only for the next frame. World, UI and SDK
 * screen are collected in one DrawList, which the renderer and then the overlay consume. Whether
 * the SDK screen is up is asked of SocialSdk each time, because the game's frame can change it.
 */
#include "app/session/DesktopRun.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/input/TouchTracker.h"
#include "app/render/GlRenderer.h"
#include "app/render/OverlayRenderer.h"
#include "app/render/Screenshot.h"
#include "app/session/GameSession.h"
#include "app/view/SdkScreen.h"
#include "app/view/UiOverlay.h"
#include "app/view/WorldView.h"
#include "engine/core/Log.h"
#include "engine/rendering/Camera.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

using SteadyClock = std::chrono::steady_clock;

double MillisBetween(SteadyClock::time_point from, SteadyClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The precision comes from `decimals`, so Fixed(12.345, 1) gives "12.3"; snprintf cuts the text at
// 63 characters rather than overrun the buffer.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The UI and the main camera work in pixels of the drawable. Applied before the frame (the game
// reads screen points during it) and again before drawing, in case the frame changed the main camera.
void ApplyScreenSize(engine::Scene& scene, int width, int height) {
  engine::UiSystem& ui = scene.System<engine::UiSystem>();
  // Called only when the size differs, so a steady window causes no repeated resizing; a scene
  // without a main camera still gets its UI size.
  if (ui.ScreenWidth() != width || ui.ScreenHeight() != height) ui.SetScreenSize(width, height);
  if (engine::Camera* camera = engine::Camera::Main(scene)) {
    if (camera->ViewportWidth() != width || camera->ViewportHeight() != height) camera->SetViewportSize(width, height);
  }
}

void ToggleSdkScreen() {
  if (engine::SocialSdk::IsOverlayShown()) {
    engine::SocialSdk::HideOverlay();
  } else {
    engine::SocialSdk::ShowOverlay();
  }
}

}  // namespace

void RunDesktop(GameSession& session, const DesktopOptions& options) {
  // The renderer multisamples in a target of its own (see GlRenderer.h): the window needs none.
  WindowOptions windowOptions = options.window;
  windowOptions.msaaSamples = 0;
  Window window(windowOptions);
  // Created after the window, whose GL context it needs, and therefore destroyed before it; keep
  // this order of declaration.
  GlRenderer renderer(&Window::GetProcAddress, options.msaaSamples);
  OverlayRenderer overlay;
  engine::Log::Info("bookshop: video driver " + window.VideoDriver() + ", " + GlRenderer::Describe() + ", " +
                    std::to_string(renderer.MsaaSamples()) + "x MSAA");

  engine::Scene& scene = session.Scene();
  TouchTracker touches;
  UiOverlay ui;
  int frames = 0;
  SteadyClock::time_point last = SteadyClock::now(), firstShown{};
  for (;;) {
    const InputFrame& input = window.PollEvents();
    if (input.quitRequested) break;
    const int width = window.DrawableWidth(), height = window.DrawableHeight();
    if (input.minimized || width <= 0 || height <= 0) {
      // Waiting keeps a minimised window from spinning the loop. The `continue` also skips the
      // frame counter, so such passes do not use up options.frames.
      window.WaitForEvent(100);
      last = SteadyClock::now();  // the time away is no frame time
      continue;
    }
    // Handled before `sdkScreen` is read, so a key press already decides who gets this frame's
    // input.
    for (const std::string& key : input.keysPressed) {
      if (key == kSdkScreenKey) ToggleSdkScreen();
    }
    const bool sdkScreen = engine::SocialSdk::IsOverlayShown();

    const SteadyClock::time_point now = SteadyClock::now();
    // A stall of 2.5 s is cut to 100000 microseconds, and the lower bound keeps the delta from
    // going negative; with fixedDelta the clock has no influence.
    const engine::Micros delta =
        options.fixedDelta
            ? engine::Scene::kHeadlessFrameDelta
            : std::clamp<engine::Micros>(
                  std::chrono::duration_cast<std::chrono::microseconds>(now - last).count(), 0, kMaxFrameDelta);
    // Taken before the frame's work, so the time spent stepping, drawing and swapping counts
    // towards the next delta.
    last = now;

    ApplyScreenSize(scene, width, height);
    // The SDK's screen covers the game: the game sees no finger while it is up.
    const engine::InputSnapshot snapshot = touches.Update(input);
    // The tracker has been updated in either case, so it keeps following the fingers while the
    // game gets none of them.
    session.Feed(sdkScreen ? engine::InputSnapshot{{}, snapshot.mousePosition, false} : snapshot);
    session.Frame(delta);

    ApplyScreenSize(scene, width, height);
    DrawList frame;
    // Order matters within the overlay: the SDK screen is appended after the UI so that it covers
    // it.
    AddWorld(scene, frame);
    ui.Add(scene, frame);
    if (engine::SocialSdk::IsOverlayShown()) AddSdkScreen(frame, width, height, kSdkScreenKey);
    renderer.Render(frame, width, height);
    const std::vector<int> clicked =
        overlay.Render(frame.overlay, input, width, height, static_cast<float>(engine::MicrosToSeconds(delta)));
    // Clicks made while the SDK screen is up are dropped. The ids are resolved against the buttons
    // that ui.Add recorded earlier in this same pass.
    if (!engine::SocialSdk::IsOverlayShown()) {
      for (int id : clicked) ui.Click(id);
    }

    ++frames;
    const bool lastFrame = options.frames > 0 && frames >= options.frames;
    if (lastFrame && !options.screenshot.empty()) {
      // Read before SwapBuffers, while the back buffer still holds this frame, and at the size it
      // was rendered with.
      WritePng(CaptureFramebuffer(width, height), options.screenshot);
      engine::Log::Info("bookshop: wrote " + options.screenshot.string() + " (" + std::to_string(width) + " x " +
                        std::to_string(height) + ")");
    }
    window.SwapBuffers();
    if (frames == 1) {
      firstShown = SteadyClock::now();
      engine::Log::Info("bookshop: first frame shown " + Fixed(MillisBetween(options.processStart, firstShown), 1) +
                        " ms after start");
    }
    if (lastFrame) break;
  }
  // The first frame only starts the measurement, so 61 frames with 1000 ms since the first was
  // shown give 60 per second. A single frame leaves no interval to divide by.
  if (frames > 1) {
    const double ms = MillisBetween(firstShown, SteadyClock::now());
    engine::Log::Info("bookshop: " + std::to_string(frames) + " frames, " + Fixed((frames - 1) * 1000.0 / ms, 1) +
                      " per second after the first");
  }
}

}  // namespace app
