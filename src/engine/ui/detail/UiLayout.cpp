/*
 * Finds the rect an element belongs in and places whole subtrees from there. PlaceOf climbs to the
 * canvas for the starting rects; LayoutTree then descends, each placed element's rect becoming the
 * parent rect of the objects below it.
 */
#include "engine/ui/detail/UiLayout.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElement.h"

namespace engine::detail {
namespace {

void PlaceElement(UiElement& e, const UiRect& parent) {
  const Vector2 anchor = e.Anchor();
  const Vector2 offset = e.Offset();
  Transform& t = e.GetTransform();
  // Starting from the current position keeps z unchanged.
  Vector3 p = t.Position();
  // Parent x 100, width 400, anchor 0.5 and offset 10 give 100 + 200 + 10 = 310.
  p.x = parent.x + anchor.x * parent.width + offset.x;
  p.y = parent.y + anchor.y * parent.height + offset.y;
  t.SetPosition(p);
}

}  // namespace

std::optional<LayoutPlace> PlaceOf(const SceneObject& object) {
  if (const Canvas* own = object.GetComponent<Canvas>()) return LayoutPlace{own->ScreenRect(), own->ScreenRect()};
  std::optional<UiRect> nearest;
  for (const SceneObject* p = object.Parent(); p; p = p->Parent()) {
    // Only the first element met on the way up counts; the climb goes on just to find the canvas.
    if (!nearest)
      if (const UiElement* e = p->GetComponent<UiElement>()) nearest = e->ScreenRect();
    if (const Canvas* canvas = p->GetComponent<Canvas>()) {
      const UiRect screen = canvas->ScreenRect();
      return LayoutPlace{nearest.value_or(screen), screen};
    }
  }
  return std::nullopt;
}

void LayoutTree(SceneObject& object, const LayoutPlace& place) {
  UiRect rect = place.parent;
  if (UiElement* e = object.GetComponent<UiElement>()) {
    PlaceElement(*e, place.parent);
    // Read after PlaceElement, since ScreenRect depends on the position just written. An object
    // without an element passes its parent's rect down unchanged.
    rect = e->ScreenRect();
  }
  for (const auto& child : object.Children()) {
    if (child->IsDestroyed()) continue;
    if (Canvas* canvas = child->GetComponent<Canvas>()) {
      canvas->Layout(static_cast<int>(place.screen.width), static_cast<int>(place.screen.height));
      continue;
    }
    LayoutTree(*child, LayoutPlace{rect, place.screen});
  }
}

}  // namespace engine::detail
