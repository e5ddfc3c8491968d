#pragma once
// GameInjector: the scene's registry of item templates (the template cloned whenever an item of a
// kind is made) and of the customers' entrance and exit. Filled once at creation, never changed.
#include <map>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/items/GrabbableItem.h"
#include "game/items/ItemType.h"

class GameInjector final : public engine::Component {
 public:
  /// The registry, set when it is created; read by every user without a check.
  static inline GameInjector* Singleton = nullptr;

  struct GrabbableItemListItem {
    ::ItemType ItemType = ::ItemType::BlankBook;
    engine::Ref<GrabbableItem> Template;
    template <class V>
    void Fields(V& v) {
      v("ItemType", ItemType);
      v("Template", Template);
    }
  };

  engine::Ref<engine::Transform> customerEnter;
  engine::Ref<engine::Transform> customerExit;
  /// The template of each kind. A lookup of a kind without one is a set-up error:
  /// use Template(kind), which names the kind in its KeyNotFoundError.
  std::map<::ItemType, engine::Ref<GrabbableItem>> ItemTemplates;

  /// The template for `kind`; KeyNotFoundError when the scene gives none.
  GrabbableItem& Template(::ItemType kind) const;

  template <class V>
  void Fields(V& v) {
    v("items", items);
    v("customerEnter", customerEnter);
    v("customerExit", customerExit);
  }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::vector<GrabbableItemListItem> items;
};
