#pragma once
// The 2D part of a frame, read from the engine's UI model: world texts projected with the main
// camera (under the canvases, as they belong to the 3D view; left out where something of the
// world stands in front of them, see LineOfSight.h, or where an image, button or input field of
// a canvas lies over them), then every active canvas's elements in UiSystem::DrawOrder — labels,
// images (with the icons the front end knows: "coin"), buttons, input fields, and the joystick
// while it is pressed.
//
// Buttons keep one overlay id for as long as they live, so a press in one frame and its release
// in a later one find the same button; ButtonFor turns a clicked id back into the engine's button.
#include <cstdint>
#include <map>
#include <utility>

#include "app/render/DrawList.h"
#include "engine/scene/Ref.h"

namespace engine {
class Scene;
class Button;
}  // namespace engine

namespace app {

class UiOverlay {
 public:
  /// Appends the UI of `scene` to `frame.overlay`, in the units of the screen size UiSystem and
  /// the main camera were given; `frame`'s camera and meshes (AddWorld) must be in place, as they
  /// hide world texts. Reads the scene only.
  void Add(const engine::Scene& scene, DrawList& frame);
  /// The button that was drawn under `id` by the last Add, while it lives; else nullptr.
  engine::Button* ButtonFor(int id) const;
  /// Clicks the button drawn under `id` (Button::Click: nothing when it is gone or not
  /// interactable). A click listener that throws is logged as an error naming the button; the
  /// game goes on.
  void Click(int id) const;

 private:
  int IdOf(const engine::Button& button, std::map<std::pair<std::uint64_t, int>, int>& seen);

  std::map<std::pair<std::uint64_t, int>, int> ids_;  // (object id, button index on it) -> overlay id
  std::map<int, engine::Ref<engine::Button>> buttons_;
  int nextId_ = 1;
};

}  // namespace app
