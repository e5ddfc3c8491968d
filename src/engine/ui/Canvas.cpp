/*
 * Lays out a canvas's elements for a screen size given by the caller or, at creation, by UiSystem.
 */
#include "engine/ui/Canvas.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/detail/UiLayout.h"

namespace engine {

void Canvas::Layout(int screenWidth, int screenHeight) {
  if (screenWidth < 1 || screenHeight < 1)
    throw ArgumentError("Canvas on '" + Object().Name() + "': a screen of " + std::to_string(screenWidth) + " x " +
                        std::to_string(screenHeight) + " pixels cannot be laid out; skip the layout while the "
                        "window is minimised");
  // Stored before the walk because ScreenRect() is built from these fields; a rejected size has
  // already thrown and leaves them unchanged.
  width_ = screenWidth;
  height_ = screenHeight;
  detail::LayoutTree(Object(), {ScreenRect(), ScreenRect()});
}

void Canvas::OnCreate() {
  const UiSystem& ui = GetScene().System<UiSystem>();
  Layout(ui.ScreenWidth(), ui.ScreenHeight());
}

}  // namespace engine
