#pragma once
// Bag: the ordered stack of carried items (index 0 at the bottom) that every holder uses — the
// character's back, the production and collect zones, shelves, customers and the money pile.
//
// It takes items by kind and capacity, lays them out in a grid of slots (a layer fills along Z,
// then steps along X; a full layer continues one layer up), each slot with its own turn about the
// vertical axis, and after every add or pop animates every held item to its slot over
// PlayerTiming::TimeToCarry. Held items become children of the stack's object, so they are
// destroyed with it. Every operation changes the stack at once; returned tasks only wait for the
// animation. Main thread only.
//
// An item whose object is destroyed by someone else while held (a customer destroyed with its
// books, a zone clearing its pile) simply leaves the stack: it is not counted and is dropped from
// the list at the next add, pop, re-layout or Clear, so the items above it close the gap then.
// The grid treats maxXStack / maxZStack below 1 as 1, and a slot beyond the capacity of the last
// RefreshSize lies unturned, so bad scene data never divides by zero or reads out of range. The
// capacity itself costs no memory: turns are kept for the slots items have used (SlotTurns), so a
// stack of capacity 2^31 - 1 holding three books is as small as one of capacity 20.
#include <type_traits>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/items/GrabbableItem.h"
#include "game/items/ItemType.h"
#include "game/items/SlotTurns.h"

/// What a pop hands back: (false, unset, a completed task) when nothing matched; otherwise
/// (true, the removed item, the re-layout of the items left behind). The item keeps this stack's
/// object as parent and its pose until its next holder moves it; it may be destroyed while the
/// caller awaits `task`, so test `item` (or read it and let MissingReferenceError end the step).
template <class T = GrabbableItem>
struct PopResult {
  bool found = false;
  engine::Ref<T> item;
  engine::Task<void> task;
};

class Bag : public engine::Component {
 public:
  // --- scene data ---
  /// Its local position is slot 0 in the stack's own space (a direct child of the stack's object).
  engine::Ref<engine::Transform> initialTransform;
  /// Slots along X in one layer.
  int maxXStack = 3;
  /// Slots along Z in one layer (the character's capacity level sets it, then calls RefreshSize).
  int maxZStack = 3;
  /// Capacity. Whoever changes it calls RefreshSize after, and never lowers it below Count().
  int maxCount = 20;

  /// Held items, including ones added a moment ago whose animation still runs.
  int Count() const;
  /// True while Count() < maxCount; kinds play no part.
  bool CanAddItem() const;
  /// Redraws the turn of every slot for the current maxCount; moves nothing until the next re-layout.
  void RefreshSize();
  /// Appends `item` on top and starts the re-layout; the task finishes with true when that re-layout
  /// has ended. Finished with false at once, the item untouched, when its kind is not accepted
  /// (tested first) or the stack is full. MissingReferenceError, stack unchanged, when
  /// initialTransform is unset or destroyed.
  engine::Task<bool> TryAddItem(GrabbableItem& item);
  /// Removes the topmost item of kind `type` (accepted kinds play no part) and starts the re-layout.
  PopResult<> TryPopItem(ItemType type);
  /// Removes the topmost item of any kind and starts the re-layout.
  PopResult<> TryPopItem();
  /// Removes the topmost item that is a T (T or derived from it) and starts the re-layout.
  template <class T>
  PopResult<T> TryPopItem();
  /// Removes `item` from wherever it lies; the task finishes with true when the re-layout has ended,
  /// with false at once when the stack does not hold it.
  engine::Task<bool> PopItem(GrabbableItem& item);
  /// Held items that are a T (T or derived from it): selects by class, not by kind.
  template <class T>
  int GetCount() const;
  /// Destroys every held item's object (bottom to top, at the end of the frame), then empties the
  /// stack at once. No re-layout.
  void Clear();

  /// Draws the slot turns for the scene data's maxCount.
  void OnCreate() override;

  template <class V>
  void Fields(V& v) {
    v("initialTransform", initialTransform);
    v("maxXStack", maxXStack);
    v("maxZStack", maxZStack);
    v("maxCount", maxCount);
    v("itemSpacing", itemSpacing);
    v("itemTypes", itemTypes);
    v("randomizeY", randomizeY);
  }

 private:
  static constexpr float RandomizeRange = 15.0f;  // degrees either way about the vertical axis

  bool Accepts(ItemType type) const;
  /// Drops the entries whose object has been destroyed.
  void Prune();
  /// The local position of initialTransform; throws MissingReferenceError naming the field.
  engine::Vector3 Origin() const;
  /// Removes entry `index` (held, alive) and starts the re-layout of the rest.
  engine::Task<void> RemoveAt(std::size_t index);
  /// The re-layout: re-parents every held item and starts its move and turn before it returns;
  /// the task finishes when every one of those animations has ended.
  engine::Task<void> RefreshItemPosition();

  engine::Vector3 itemSpacing{};
  std::vector<ItemType> itemTypes;
  bool randomizeY = true;

  std::vector<engine::Ref<GrabbableItem>> _items;  // bottom first
  SlotTurns _itemRotations{RandomizeRange};        // slot i lies at Euler degrees (0, turn, 0)
};

// --- templates -------------------------------------------------------------------------------

template <class T>
PopResult<T> Bag::TryPopItem() {
  static_assert(std::is_base_of_v<GrabbableItem, T>, "Bag::TryPopItem<T>: T must be GrabbableItem or derive from it");
  Prune();
  for (std::size_t i = _items.size(); i-- > 0;) {
    if (T* match = dynamic_cast<T*>(_items[i].TryGet())) {
      engine::Task<void> relayout = RemoveAt(i);
      return {true, engine::Ref<T>(match), std::move(relayout)};
    }
  }
  return {false, {}, engine::Task<void>::CompletedTask()};
}

template <class T>
int Bag::GetCount() const {
  static_assert(std::is_base_of_v<GrabbableItem, T>, "Bag::GetCount<T>: T must be GrabbableItem or derive from it");
  int count = 0;
  for (const auto& item : _items)
    if (dynamic_cast<T*>(item.TryGet())) ++count;
  return count;
}
