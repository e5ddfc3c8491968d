#pragma once
// What the pointer devices showed in one frame: the fingers on the screen and the mouse.
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace engine {

struct InputSnapshot {
  std::vector<Touch> touches;   ///< in the device's order; index 0 is "the first touch"
  Vector2 mousePosition;        ///< screen pixels, origin top-left, y down (see Input.h)
  bool mouseButtonDown = false; ///< the primary (left) button is held
};

}  // namespace engine
