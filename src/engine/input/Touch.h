#pragma once
// One finger on the screen as one frame sees it.
#include "engine/core/Math.h"

namespace engine {

/// Where a finger is in its press: it touched down this frame (Began), slid (Moved), stayed
/// (Stationary), left the screen this frame (Ended) or was taken away by the system (Cancelled).
/// Ended and Cancelled touches are reported for exactly one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;      ///< stable for the finger's press; the device may reuse it afterwards
  Vector2 position;      ///< screen pixels, origin top-left, y down (see Input.h)
  TouchPhase phase = TouchPhase::Began;
};

const char* ToString(TouchPhase phase);

}  // namespace engine
