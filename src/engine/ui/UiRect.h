#pragma once
// A rectangle in screen pixels (origin top-left, y down): (x, y) is its top-left corner.
#include "engine/core/Math.h"

namespace engine {

struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  /// Left and top edges inside, right and bottom edges outside.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

}  // namespace engine
