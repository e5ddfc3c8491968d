#pragma once
// Canvas: a screen-overlay layer. The UI elements on its object and below it are placed in
// screen pixels (see UiElement.h) and drawn over the 3D view, canvases by ascending sort order
// (a higher order draws on top; equal orders keep scene order). A window is a canvas shown and
// hidden by activating and deactivating its object.
//
// The canvas covers the whole screen: its rect is (0, 0, width, height) of the last Layout, taken
// at creation from UiSystem's screen size (default 1280 × 720). A canvas below another is a
// layer of its own with the same screen.
//
// Scene data: sortOrder (default 0).
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Canvas final : public Component {
 public:
  /// Canvases draw by ascending sort order; the new order counts from the next DrawOrder().
  int SortOrder() const { return sortOrder_; }
  void SetSortOrder(int order) { sortOrder_ = order; }

  /// The screen size of the last layout, in pixels.
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  /// (0, 0, width, height): the parent rect of the elements directly on the canvas.
  UiRect ScreenRect() const { return {0, 0, static_cast<float>(width_), static_cast<float>(height_)}; }

  /// Takes the screen size in pixels and lays out every element on this canvas, active or not
  /// (positions set by hand are replaced). ArgumentError, naming the object, below 1 × 1.
  void Layout(int screenWidth, int screenHeight);

  /// Lays the canvas out on the scene's screen size (UiSystem).
  void OnCreate() override;

  template <class V>
  void Fields(V& v) {
    v("sortOrder", sortOrder_);
  }

 private:
  int sortOrder_ = 0;
  int width_ = UiSystem::kDefaultScreenWidth;
  int height_ = UiSystem::kDefaultScreenHeight;
};

}  // namespace engine
