#include "game/zones/CollectZone.h"

#include "engine/timing/IntervalTimer.h"

using namespace engine;

void CollectZone::OnStart() {
  // The period is read once: a later change of PickTimeSec does not reach a running timer.
  IntervalTimer::StartSeconds(*this, Player::PickTimeSec, [this] { CollectItem(InteractingPlayer).Forget(); })
      .Where([this] { return IsPlayerInteracting; });
}

Task<void> CollectZone::CollectItem(Ref<Player> player) {
  if (!bag.Get().CanAddItem()) co_return;
  const Ref<Bag> carried = player.Get().bag;
  PopResult<> popped = carried.Get().TryPopItem(collectItemType);
  if (!popped.found) co_return;
  // The item stays on the character's back, moving with it, until the rest of the stack has settled.
  co_await popped.task;
  // Stacks are read afresh after every await: either one may have been destroyed meanwhile.
  const bool taken = co_await bag.Get().TryAddItem(popped.item.Get());
  if (taken) co_return;
  const bool back = co_await carried.Get().TryAddItem(popped.item.Get());
  if (!back)
    if (GrabbableItem* refused = popped.item.TryGet()) GetScene().Destroy(refused->Object());
}
