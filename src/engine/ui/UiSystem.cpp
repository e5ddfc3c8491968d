/*
 * Passes screen size changes on to the canvases and flattens the active UI into layers, back to
 * front. FindButtonAt walks those same layers backwards, so what is drawn last is hit first.
 * Nothing is cached: both queries collect the elements anew.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Errors.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElement.h"

namespace engine {
namespace {

void Collect(const SceneObject& object, std::vector<UiElement*>& out) {
  // Returning here skips the whole subtree, not just this object.
  if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
  // An object's elements are all collected, though layout places only the first.
  for (const auto& c : object.Components())
    if (auto* e = dynamic_cast<UiElement*>(c.get()); e && !e->IsDestroyed()) out.push_back(e);
  // Only children are tested for a canvas, so the walk can start on a canvas's own object.
  for (const auto& child : object.Children())
    if (!child->GetComponent<Canvas>()) Collect(*child, out);
}

}  // namespace

void UiSystem::SetScreenSize(int width, int height) {
  // Checked before anything is stored, so a rejected size leaves the old one in force.
  if (width < 1 || height < 1)
    throw ArgumentError("UiSystem::SetScreenSize(" + std::to_string(width) + ", " + std::to_string(height) +
                        "): the screen must be at least 1 x 1 pixels; skip the call while the window is minimised");
  width_ = width;
  height_ = height;
  for (Canvas* canvas : scene_.FindAll<Canvas>(true)) canvas->Layout(width, height);
}

std::vector<CanvasLayer> UiSystem::DrawOrder() const {
  std::vector<CanvasLayer> layers;
  for (Canvas* canvas : scene_.FindAll<Canvas>()) {
    CanvasLayer layer{canvas, {}};
    Collect(canvas->Object(), layer.elements);
    layers.push_back(std::move(layer));
  }
  // Stability keeps canvases of equal sort order in the order FindAll gave them.
  std::stable_sort(layers.begin(), layers.end(), [](const CanvasLayer& a, const CanvasLayer& b) {
    return a.canvas->SortOrder() < b.canvas->SortOrder();
  });
  return layers;
}

Button* UiSystem::FindButtonAt(Vector2 point) const {
  const std::vector<CanvasLayer> layers = DrawOrder();
  // Other elements and non-interactable buttons do not end the search; a button beneath them can
  // still be found.
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
    for (auto e = layer->elements.rbegin(); e != layer->elements.rend(); ++e)
      if (auto* button = dynamic_cast<Button*>(*e); button && button->IsInteractable() && button->ScreenRect().Contains(point))
        return button;
  return nullptr;
}

}  // namespace engine
