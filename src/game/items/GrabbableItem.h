#pragma once
// GrabbableItem: the component on the root of every carried item's object. An item only tells its
// kind and its size; stacks (Bag) decide where it goes, and it leaves play when its object is
// destroyed. Every item in play is a clone of its kind's template.
//
// Note: `Type()` here is the item's kind and hides engine::Component::Type() (the registry entry)
// for code that holds a GrabbableItem; reach the latter through an engine::Component reference.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/items/ItemType.h"

class GrabbableItem : public engine::Component {
 public:
  /// The item's kind: a constant of its class, whatever the scene data says.
  virtual ItemType Type() const = 0;
  /// Extent along a stack's X, up and Z axes in scene units; a stack steps each slot by it.
  virtual engine::Vector3 Size() const = 0;

 protected:
  GrabbableItem() = default;
};
