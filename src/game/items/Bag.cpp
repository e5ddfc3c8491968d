/*
 * Adds and pops share one path: destroyed entries are pruned, the list is edited, and
 * RefreshItemPosition starts a move and a turn tween for every item left. A slot is just the
 * item's index in _items, so a removal from the middle shifts all the items above it down one
 * slot. The list has already changed when a method returns, and the task it hands back only tracks
 * the tweens. Origin is checked before an edit that leaves items to lay out, so a missing
 * initialTransform throws with those items still held.
 */
#include "game/items/Bag.h"

#include <algorithm>
#include <string>

#include "engine/core/Errors.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "game/player/PlayerTiming.h"

namespace {

// Taking the task by value keeps it in the coroutine frame until the tweens end.
engine::Task<bool> TrueOnceDone(engine::Task<void> relayout) {
  co_await relayout;
  co_return true;
}

// One axis of a slot's target: origin + (index * size + index * spacing), in floats in that order.
float Along(float origin, int index, float size, float spacing) {
  const float step = static_cast<float>(index);
  return origin + (step * size + step * spacing);
}

}  // namespace

// _items can hold destroyed entries until the next Prune, so its size may exceed this count.
int Bag::Count() const {
  return static_cast<int>(std::count_if(_items.begin(), _items.end(), [](const auto& item) { return item.IsAlive(); }));
}

bool Bag::CanAddItem() const { return Count() < maxCount; }

void Bag::RefreshSize() { _itemRotations.Redraw(maxCount, randomizeY); }

engine::Task<bool> Bag::TryAddItem(GrabbableItem& item) {
  if (!Accepts(item.Type())) return engine::Task<bool>::FromResult(false);
  Prune();
  if (Count() >= maxCount) return engine::Task<bool>::FromResult(false);
  (void)Origin();  // a stack that cannot lay out refuses before it changes
  _items.emplace_back(item);
  return TrueOnceDone(RefreshItemPosition());
}

PopResult<> Bag::TryPopItem(ItemType type) {
  Prune();
  for (std::size_t i = _items.size(); i-- > 0;) {
    // Prune has just dropped the destroyed entries, so TryGet yields a live item here.
    GrabbableItem* item = _items[i].TryGet();
    if (item->Type() != type) continue;
    // RemoveAt erases only the list entry, not the object, so the item pointer still holds for the
    // result below.
    engine::Task<void> relayout = RemoveAt(i);
    return {true, engine::Ref<GrabbableItem>(item), std::move(relayout)};
  }
  return {false, {}, engine::Task<void>::CompletedTask()};
}

PopResult<> Bag::TryPopItem() { return TryPopItem<GrabbableItem>(); }

engine::Task<bool> Bag::PopItem(GrabbableItem& item) {
  Prune();
  const auto it = std::find_if(_items.begin(), _items.end(), [&](const auto& held) { return held.Raw() == &item; });
  if (it == _items.end()) return engine::Task<bool>::FromResult(false);
  return TrueOnceDone(RemoveAt(static_cast<std::size_t>(it - _items.begin())));
}

void Bag::Clear() {
  engine::Scene& scene = GetScene();
  for (const auto& item : _items)
    if (GrabbableItem* alive = item.TryGet()) scene.Destroy(alive->Object());
  _items.clear();
}

void Bag::OnCreate() { RefreshSize(); }

bool Bag::Accepts(ItemType type) const { return std::find(itemTypes.begin(), itemTypes.end(), type) != itemTypes.end(); }

void Bag::Prune() {
  std::erase_if(_items, [](const auto& item) { return !item.IsAlive(); });
}

engine::Vector3 Bag::Origin() const {
  if (const engine::Transform* origin = initialTransform.TryGet()) return origin->LocalPosition();
  throw engine::MissingReferenceError("Bag on '" + Object().Name() + "': initialTransform is " +
                                      (initialTransform.IsSet() ? "destroyed" : "not set") +
                                      "; point it at the child of the stack's object that marks slot 0");
}

engine::Task<void> Bag::RemoveAt(std::size_t index) {
  // Removing the only item leaves nothing to lay out, so the origin matters just for larger
  // stacks.
  if (_items.size() > 1) (void)Origin();  // refuse before the stack changes
  _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
  return RefreshItemPosition();
}

engine::Task<void> Bag::RefreshItemPosition() {
  Prune();
  if (_items.empty()) return engine::Task<void>::CompletedTask();
  const engine::Vector3 o = Origin();
  const engine::Vector3 g = itemSpacing;
  const int perZ = std::max(1, maxZStack);
  const int perLayer = std::max(1, maxXStack) * perZ;
  const float seconds = PlayerTiming::TimeToCarry;
  engine::Transform& self = GetTransform();

  std::vector<engine::Tween> tweens;
  tweens.reserve(2 * _items.size());
  for (std::size_t i = 0; i < _items.size(); ++i) {
    GrabbableItem& item = _items[i].Get();
    engine::Transform& pose = item.GetTransform();
    // The targets below are local to the stack, so the item must be its child before the tweens
    // start.
    pose.SetParent(&self, true);

    const int index = static_cast<int>(i);
    // With 3 by 3 slots per layer, index 14 gives yi 1, inLayer 5, xi 1 and zi 2.
    const int yi = index / perLayer;
    const int inLayer = index % perLayer;
    const int xi = inLayer / perZ;
    const int zi = inLayer % perZ;
    const engine::Vector3 s = item.Size();
    // Steps use this item's own size, so items of mixed sizes do not share one even grid.
    const engine::Vector3 target{Along(o.x, xi, s.x, g.x), Along(o.y, yi, s.y, g.y), Along(o.z, zi, s.z, g.z)};
    const engine::Vector3 turn{0.0f, _itemRotations.At(index), 0.0f};

    tweens.push_back(engine::Tween::LocalMove(pose, target, seconds));
    tweens.push_back(engine::Tween::LocalRotate(pose, turn, seconds));
  }
  return engine::Tween::WhenAllComplete(tweens);
}
