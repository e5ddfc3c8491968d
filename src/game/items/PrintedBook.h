#pragma once
// PrintedBook: a book made by the printer, stocked on shelves and sold. When its object is created
// (cloned from the template) it draws one cover colour and paints every cover renderer's own
// material with it; the colour never changes afterwards and the template is never painted.
#include <vector>

#include "engine/core/Math.h"
#include "engine/rendering/MeshRenderer.h"
#include "engine/scene/Ref.h"
#include "game/items/GrabbableItem.h"

class PrintedBook : public GrabbableItem {
 public:
  /// Always ItemType::PrintedBook.
  ItemType Type() const override;
  /// The serialized `size`.
  engine::Vector3 Size() const override;

  /// Draws the cover colour (one uniform pick from `colors`, transparent black when it is empty;
  /// drawn even without covers) and sets it on each cover renderer in list order. An entry that
  /// is unset or destroyed is logged as bad scene data and skipped.
  void OnCreate() override;

  template <class V>
  void Fields(V& v) {
    v("size", size);
    v("coverRenderers", coverRenderers);
    v("colors", colors);
  }

 private:
  engine::Vector3 size{0.75f, 0.15f, 0.75f};
  std::vector<engine::Ref<engine::MeshRenderer>> coverRenderers;
  std::vector<engine::Color> colors;
};
