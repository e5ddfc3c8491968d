#pragma once
// What the window saw since the previous frame, in the front end's own terms. Positions are in
// pixels of the drawable area (the GL framebuffer), origin top-left, +Y down.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace app {

/// Cancel ends every press at once, whatever its pointer: the window lost the keyboard focus, was
/// minimised or was hidden, so no release may ever arrive.
enum class PointerPhase { Down, Move, Up, Cancel };

/// The pointer id of the mouse; fingers carry the touch device's own ids.
inline constexpr std::int64_t kMousePointer = -1;

/// One step of the mouse (left button, or motion) or of a finger, in the order they arrived.
struct PointerEvent {
  std::int64_t pointer = kMousePointer;
  PointerPhase phase = PointerPhase::Move;
  engine::Vector2 position;
};

struct TouchPoint {
  std::int64_t pointer = 0;
  engine::Vector2 position;
};

struct InputFrame {
  bool quitRequested = false;  ///< the window was closed or Escape pressed
  bool minimized = false;      ///< the state after this frame's events; nothing needs drawing
  bool resized = false;        ///< the drawable size changed this frame
  int width = 0, height = 0;   ///< drawable size in pixels

  engine::Vector2 mousePosition;
  /// The left button as the window knows it: set by its button events, cleared when the window
  /// loses the focus or the screen, and read afresh from the system when the window gets them back.
  bool mouseLeftDown = false;
  /// Mouse and finger steps of this frame, in arrival order. Mouse events that the system made up
  /// from touches are left out, so one finger never counts twice.
  std::vector<PointerEvent> pointerEvents;
  std::vector<TouchPoint> touchesDown;  ///< fingers on the screen after this frame's events

  /// Keys pressed this frame by name, as the platform spells them ("F2", "Space"); auto-repeat
  /// is left out. Escape is not listed: it asks to quit.
  std::vector<std::string> keysPressed;
};

}  // namespace app
