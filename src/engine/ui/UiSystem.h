#pragma once
// UiSystem: the scene's screen size and the front end's view of the UI model.
//
// Each frame the front end calls SetScreenSize when the drawable size changed, then draws
// DrawOrder() over the 3D view and routes a click at a screen point to FindButtonAt's button
// (Button::Click). World texts are not on canvases: draw Scene::FindAll<WorldText>() with the
// camera. Created on first use, one per scene.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene;
class Canvas;
class UiElement;
class Button;

/// One canvas and its elements, in the order they draw (later on top).
struct CanvasLayer {
  Canvas* canvas = nullptr;
  std::vector<UiElement*> elements;
};

class UiSystem final : public SceneSystem {
 public:
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 720;

  explicit UiSystem(Scene& scene) : scene_(scene) {}

  /// The drawable size in pixels last set (1280 x 720 until the front end says otherwise).
  int ScreenWidth() const { return width_; }
  int ScreenHeight() const { return height_; }
  /// The drawable size in pixels: kept for canvases made later, and every canvas of the scene
  /// (active or not) is laid out on it now. ArgumentError below 1 × 1: skip the call while the
  /// window is minimised.
  void SetScreenSize(int width, int height);

  /// The active canvases by ascending sort order (ties: scene order), each with its active
  /// elements in scene order (an object's elements, then its children's, depth first). Elements
  /// below a canvas that lies below another belong to the inner one. Pointers valid until
  /// something is created, destroyed, activated or deactivated; ask again each frame.
  std::vector<CanvasLayer> DrawOrder() const;
  /// The topmost interactable button whose rect holds `point` (screen pixels), or nullptr.
  /// Valid like DrawOrder's pointers.
  Button* FindButtonAt(Vector2 point) const;

 private:
  Scene& scene_;
  int width_ = kDefaultScreenWidth;
  int height_ = kDefaultScreenHeight;
};

}  // namespace engine
