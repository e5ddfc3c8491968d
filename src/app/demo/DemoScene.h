#pragma once
// A hard-coded little book shop to look at the renderer with, until the real scene feeds it.
#include <string>

#include "app/render/DrawList.h"

namespace app::demo {

inline constexpr int kUpgradeButtonId = 1;

struct DemoState {
  float timeSeconds = 0;  ///< real seconds since start; the character idles with it
  int money = 0;
  std::string statsLine;  ///< drawn under the money when not empty
};

/// The shop floor, walls, machines, shelves and people, and the overlay (money, upgrade button)
/// laid out for a `width` × `height` pixel screen.
DrawList BuildDemoFrame(const DemoState& state, int width, int height);

}  // namespace app::demo
