#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, and the input of each frame.
#include <memory>
#include <stdexcept>
#include <string>

#include "app/platform/InputFrame.h"

namespace app {

/// The platform could not give a window with an OpenGL 3.3 core context (no display, no driver).
struct WindowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The smallest window the player can make, in screen coordinates: the UI is laid out for
/// 1280 × 720 and scaled down to fit (see UiScale.h), and stays readable down to this size.
inline constexpr int kMinWindowWidth = 480, kMinWindowHeight = 360;

struct WindowOptions {
  std::string title = "Book Shop";
  int width = 1280, height = 720;  ///< window size in screen coordinates
  bool vsync = true;               ///< wait for the display's refresh when presenting
  bool hidden = false;             ///< never shown: for tests and benchmarks that only read pixels back
  int msaaSamples = 4;             ///< 0 for none; falls back to none when the driver refuses
  /// Whether SDL's offscreen driver, which SDL falls back to when it finds no display, may serve:
  /// for runs that only draw frames to read back (--frames, --screenshot, benchmarks). A player
  /// would face an invisible window, so otherwise it counts as no display at all. A driver named
  /// in SDL_VIDEODRIVER is always taken as asked.
  bool allowOffscreen = false;
};

class Window {
 public:
  /// Opens the window and makes its GL context current on this thread. Throws WindowError naming
  /// the step that failed, the platform's reason and what to check, also when only the offscreen
  /// driver could be had and `allowOffscreen` is false. One window per process.
  explicit Window(const WindowOptions& options = {});
  /// Destroys the context and the window, and shuts SDL's video down.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Drains the pending events into a fresh InputFrame; valid until the next call. Losing the
  /// focus, being minimised or hidden adds a Cancel pointer event and clears the held button and
  /// fingers; getting the focus back or being shown again reads the button's real state.
  const InputFrame& PollEvents();
  /// Sleeps until an event arrives or `timeoutMs` passes (for a minimised window).
  void WaitForEvent(int timeoutMs);
  /// Presents the frame drawn into the back buffer.
  void SwapBuffers();

  int DrawableWidth() const { return input_.width; }
  int DrawableHeight() const { return input_.height; }
  int MsaaSamples() const { return msaaSamples_; }
  /// SDL's video driver in use ("x11", "wayland", "offscreen", ...).
  std::string VideoDriver() const;

  /// Looks up a GL function of the current context; pass it to GlRenderer.
  static void* GetProcAddress(const char* name);

 private:
  void UpdateDrawableSize();
  engine::Vector2 ToDrawable(float windowX, float windowY) const;

  struct Handles;
  std::unique_ptr<Handles> sdl_;
  InputFrame input_;
  int msaaSamples_ = 0;
};

}  // namespace app
