#pragma once
// Scene colours are kept as the scene data gives them; what reaches the screen lies in [0, 1].
#include <algorithm>

#include "engine/core/Math.h"

namespace app {

/// `c` with every channel clamped to [0, 1] (a NaN channel becomes 0).
inline engine::Color DisplayColor(const engine::Color& c) {
  auto unit = [](float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; };
  return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)};
}

}  // namespace app
