#include "app/session/DesktopRun.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/input/CoveredPresses.h"
#include "app/input/TouchTracker.h"
#include "app/render/GlRenderer.h"
#include "app/render/OverlayRenderer.h"
#include "app/render/Screenshot.h"
#include "app/session/GameSession.h"
#include "app/view/SdkScreen.h"
#include "app/view/UiOverlay.h"
#include "app/view/UiScale.h"
#include "app/view/WorldView.h"
#include "engine/core/Log.h"
#include "engine/rendering/Camera.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/ui/UiSystem.h"
#include "game/progress/GameSystem.h"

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

// The UI and the main camera work in UI units (UiScale.h). Applied before the frame (the game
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

// The game is loaded once its start-up sequence is over (the loading screen is gone); a scene
// without the game's hub has nothing to load.
bool Loaded() { return GameSystem::Singleton == nullptr || GameSystem::Singleton->IsRunning(); }

}  // namespace

void RunDesktop(GameSession& session, const DesktopOptions& options) {
  // The renderer multisamples in a target of its own (see GlRenderer.h): the window needs none.
  WindowOptions windowOptions = options.window;
  windowOptions.msaaSamples = 0;
  // A run that only draws its frames may do so without a display; a player needs one.
  windowOptions.allowOffscreen = windowOptions.allowOffscreen || options.frames > 0;
  Window window(windowOptions);
  GlRenderer renderer(&Window::GetProcAddress, options.msaaSamples);
  OverlayRenderer overlay;
  engine::Log::Info("bookshop: video driver " + window.VideoDriver() + ", " + GlRenderer::Describe() + ", " +
                    std::to_string(renderer.MsaaSamples()) + "x MSAA");

  engine::Scene& scene = session.Scene();
  CoveredPresses sdkCovers;
  TouchTracker touches;
  UiOverlay ui;
  // Pointer steps of the events polled while no frame ran (a minimised window), played at the next.
  std::vector<PointerEvent> waiting;
  int frames = 0, loadedFrames = 0;
  SteadyClock::time_point last = SteadyClock::now(), loadedAt{};
  for (;;) {
    const InputFrame& polled = window.PollEvents();
    if (polled.quitRequested) break;
    const int width = window.DrawableWidth(), height = window.DrawableHeight();
    if (polled.minimized || width <= 0 || height <= 0) {
      waiting.insert(waiting.end(), polled.pointerEvents.begin(), polled.pointerEvents.end());
      window.WaitForEvent(100);
      last = SteadyClock::now();  // the time away is no frame time
      continue;
    }
    for (const std::string& key : polled.keysPressed) {
      if (key == kSdkScreenKey) ToggleSdkScreen();
    }
    const UiScale scale = UiScaleFor(width, height);
    InputFrame pixels = polled;
    pixels.pointerEvents.insert(pixels.pointerEvents.begin(), waiting.begin(), waiting.end());
    waiting.clear();
    const InputFrame input = ToUiUnits(sdkCovers.Filter(pixels, engine::SocialSdk::IsOverlayShown()), scale);

    const SteadyClock::time_point now = SteadyClock::now();
    const engine::Micros delta =
        options.fixedDelta
            ? engine::Scene::kHeadlessFrameDelta
            : std::clamp<engine::Micros>(
                  std::chrono::duration_cast<std::chrono::microseconds>(now - last).count(), 0, kMaxFrameDelta);
    last = now;

    ApplyScreenSize(scene, scale.width, scale.height);
    session.Feed(touches.Update(input));
    session.Frame(delta);

    ApplyScreenSize(scene, scale.width, scale.height);
    DrawList frame;
    AddWorld(scene, frame);
    ui.Add(scene, frame);
    if (engine::SocialSdk::IsOverlayShown()) AddSdkScreen(frame, scale.width, scale.height, kSdkScreenKey);
    renderer.Render(frame, width, height);
    const std::vector<int> clicked = overlay.Render(frame.overlay, input, scale.width, scale.height, width, height,
                                                    static_cast<float>(engine::MicrosToSeconds(delta)));
    if (!engine::SocialSdk::IsOverlayShown()) {
      for (int id : clicked) ui.Click(id);
    }

    ++frames;
    const bool lastFrame = options.frames > 0 && frames >= options.frames;
    if (lastFrame && !options.screenshot.empty()) {
      WritePng(CaptureFramebuffer(width, height), options.screenshot);
      engine::Log::Info("bookshop: wrote " + options.screenshot.string() + " (" + std::to_string(width) + " x " +
                        std::to_string(height) + ")");
    }
    window.SwapBuffers();
    if (frames == 1) {
      engine::Log::Info("bookshop: first frame shown " +
                        Fixed(MillisBetween(options.processStart, SteadyClock::now()), 1) + " ms after start");
    }
    // The rate counts the frames shown after the loading screen: the start-up work done behind it
    // is no measure of the game as it plays.
    if (loadedFrames > 0 || Loaded()) {
      if (loadedFrames++ == 0) loadedAt = SteadyClock::now();
    }
    if (lastFrame) break;
  }
  if (loadedFrames > 1) {
    const double ms = MillisBetween(loadedAt, SteadyClock::now());
    engine::Log::Info("bookshop: " + std::to_string(frames) + " frames, " +
                      Fixed((loadedFrames - 1) * 1000.0 / ms, 1) + " per second after loading (" +
                      std::to_string(loadedFrames) + " frames)");
  } else {
    engine::Log::Info("bookshop: " + std::to_string(frames) + " frames, too few after loading for a frame rate");
  }
}

}  // namespace app
