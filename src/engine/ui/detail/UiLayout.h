#pragma once
// The layout walk shared by UiElement and Canvas (see UiElement.h for the rule).
#include <optional>

#include "engine/ui/UiRect.h"

namespace engine {
class SceneObject;
namespace detail {

struct LayoutPlace {
  UiRect parent;  ///< the rect an element on the object is placed in
  UiRect screen;  ///< the rect of the canvas the object belongs to
};

/// Where an element on `object` is placed, or nullopt when no canvas is above it (or on it).
std::optional<LayoutPlace> PlaceOf(const SceneObject& object);
/// Places the first element of `object` in `place.parent`, then the objects below it in its
/// rect; a canvas below is laid out afresh on `place.screen`.
void LayoutTree(SceneObject& object, const LayoutPlace& place);

}  // namespace detail
}  // namespace engine
