/*
 * Fits the UI's reference screen to the window: UiScaleFor picks the factor and ToUiUnits divides
 * pointer positions by it.
 */
#include "app/view/UiScale.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiSystem.h"

namespace app {

UiScale UiScaleFor(int pixelWidth, int pixelHeight) {
  // Raising sizes to 1 keeps the factor above zero, as it is divided by later.
  const float w = static_cast<float>(std::max(1, pixelWidth)), h = static_cast<float>(std::max(1, pixelHeight));
  UiScale scale;
  // A 1920 × 1440 window gives min(1.5, 2) = 1.5, hence a UI screen of 1280 × 960.
  scale.pixelsPerUnit = std::min(w / static_cast<float>(engine::UiSystem::kDefaultScreenWidth),
                                 h / static_cast<float>(engine::UiSystem::kDefaultScreenHeight));
  scale.width = std::max(1, static_cast<int>(std::lround(w / scale.pixelsPerUnit)));
  scale.height = std::max(1, static_cast<int>(std::lround(h / scale.pixelsPerUnit)));
  return scale;
}

InputFrame ToUiUnits(InputFrame input, const UiScale& scale) {
  const float k = 1.0f / scale.pixelsPerUnit;
  auto units = [k](engine::Vector2 p) { return engine::Vector2{p.x * k, p.y * k}; };
  input.mousePosition = units(input.mousePosition);
  for (PointerEvent& e : input.pointerEvents) e.position = units(e.position);
  for (TouchPoint& t : input.touchesDown) t.position = units(t.position);
  return input;
}

}  // namespace app
