#pragma once
// Money: one note, worth one unit of balance when the money pile cashes it in.
#include "game/items/GrabbableItem.h"

class Money : public GrabbableItem {
 public:
  /// Always ItemType::Money.
  ItemType Type() const override;
  /// The serialized `size`; (0, 0, 0) unless the template sets it, so notes are then spaced by the
  /// stack's spacing alone.
  engine::Vector3 Size() const override;

  template <class V>
  void Fields(V& v) {
    v("size", size);
  }

 private:
  engine::Vector3 size{};
};
