#pragma once
// The game in a desktop window: SDL2 with OpenGL 3.3, the shop drawn from the engine's model and
// the UI with Dear ImGui, the mouse (left button) or the fingers as the player's finger.
//
// Each frame: the window's events; the social SDK's pending work and the scene's frame (see
// GameSession::Frame) with the input of those events; then the drawing, and the clicks of the
// buttons the overlay saw pressed and released. The frame time is the real time since the
// previous frame, at most kMaxFrameDelta so a stall (a dragged window, a debugger) is not one
// giant step. Keys: F1 shows and hides the social SDK's screen (the SDK's hide-or-show callback
// pauses the game meanwhile); Escape or closing the window quits. While the window is minimised
// no frame runs at all, as a phone suspends a game in the background; the pointer steps of that
// time (the presses its minimising cancelled) reach the game at the next frame.
//
// The pointer: the mouse is a finger (TouchTracker). A press that begins while the SDK's screen
// shows belongs to that screen (CoveredPresses). The UI is laid out for 1280 × 720 and scaled to
// the window (UiScale). The log ends with the frame rate of the frames after the loading screen.
#include <chrono>
#include <filesystem>

#include "app/platform/Window.h"
#include "engine/core/Time.h"

namespace app {

class GameSession;

inline constexpr engine::Micros kMaxFrameDelta = 100000;
/// The key that shows and hides the social SDK's screen, as the platform names it.
inline constexpr const char* kSdkScreenKey = "F1";

struct DesktopOptions {
  WindowOptions window;  ///< its msaaSamples is not used: see msaaSamples
  /// Samples per pixel for the 3D view (GlRenderer: none on a software rasterizer).
  int msaaSamples = 4;
  /// Frames to run before returning; 0 runs until the player quits.
  int frames = 0;
  /// When set, the last frame is also written there as PNG.
  std::filesystem::path screenshot;
  /// Every frame lasts the headless delta (1/60 s) instead of real time, so a run of N frames
  /// shows the same game time on any machine (screenshots).
  bool fixedDelta = false;
  /// When the process began, for the log line that says how long the first frame took.
  std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
};

/// Opens the window and plays `session` in it until the player quits or the frames are done.
/// Throws WindowError when no window with an OpenGL 3.3 core context can be had — for a run of
/// the player's (no `frames`), also when SDL found no display and fell back to its offscreen
/// driver unasked (see WindowOptions::allowOffscreen) — and
/// std::runtime_error when the screenshot cannot be written.
void RunDesktop(GameSession& session, const DesktopOptions& options);

}  // namespace app
