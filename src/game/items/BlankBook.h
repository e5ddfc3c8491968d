#pragma once
// BlankBook: a book made by the blank-book pile and consumed by the printer.
#include "game/items/GrabbableItem.h"

class BlankBook : public GrabbableItem {
 public:
  /// Always ItemType::BlankBook.
  ItemType Type() const override;
  /// The serialized `size`.
  engine::Vector3 Size() const override;

  template <class V>
  void Fields(V& v) {
    v("size", size);
  }

 private:
  engine::Vector3 size{0.75f, 0.15f, 0.75f};
};
