#pragma once
// Shelves. A BookShelf names the kind of item it sells, holds its stock in a stack (shared with
// the collect zone that stocks it) and marks where a customer stands to take from it. Every shelf
// joins the class-wide registry BookShelfManager::BookShelves under its kind before its first
// frame and never leaves it; customers and the spawner find shelves only there.
#include <map>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/items/Bag.h"
#include "game/items/ItemType.h"

class BookShelf final : public engine::Component {
 public:
  ItemType type = ItemType::PrintedBook;
  engine::Ref<Bag> bag;
  engine::Ref<engine::Transform> sellPoint;

  template <class V>
  void Fields(V& v) {
    v("type", type);
    v("bag", bag);
    v("sellPoint", sellPoint);
  }

  void OnStart() override;
};

class BookShelfManager final : public engine::Component {
 public:
  /// Every shelf that has started, by kind, in the order the shelves started. Made anew (holding
  /// PrintedBook with an empty list) when a manager is created; a scene holds exactly one manager.
  /// Entries are references: a destroyed shelf reads as not alive, never as freed memory.
  static inline std::map<ItemType, std::vector<engine::Ref<BookShelf>>> BookShelves;
  /// False until the first manager has been created (then the map exists).
  static inline bool HasRegistry = false;

  void OnCreate() override;
};
