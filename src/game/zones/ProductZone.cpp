#include "game/zones/ProductZone.h"

#include "engine/core/Errors.h"
#include "engine/timing/IntervalTimer.h"
#include "game/progress/GameInjector.h"

using namespace engine;

void ProductZone::Add(GrabbableItem& item) { HandOver(Ref<GrabbableItem>(item)).Forget(); }

void ProductZone::OnStart() {
  // The period is read once: a later change of PickTimeSec does not reach a running timer.
  IntervalTimer::StartSeconds(*this, Player::PickTimeSec, [this] { PickItem(InteractingPlayer).Forget(); })
      .Where([this] { return IsPlayerInteracting; });
}

void ProductZone::OnFixedStep(float step) {
  if (!autoCreate) return;
  _time -= step;
  if (_time > 0.0f) return;
  // An assignment: the overshoot is dropped, so the real period is whole steps reaching productionSec.
  _time = productionSec;
  CreateAndAdd().Forget();
}

Task<void> ProductZone::CreateAndAdd() {
  const GameInjector* injector = GameInjector::Singleton;
  if (!injector)
    throw MissingReferenceError("ProductZone on '" + Object().Name() + "': there is no GameInjector to take the " +
                                ToString(itemType) + " template from; the scene needs one");
  const GrabbableItem& source = injector->Template(itemType);
  const Vector3 at = productPoint.Get().Position();
  Ref<GrabbableItem> item(GetScene().Clone(source, {.position = at, .rotation = Quaternion::Identity()}));
  co_await HandOver(item);
}

Task<void> ProductZone::HandOver(Ref<GrabbableItem> item) {
  if (IsPlayerInteracting) {
    Bag& carried = InteractingPlayer.Get().bag.Get();
    const bool taken = co_await carried.TryAddItem(item.Get());
    if (taken) co_return;
  }
  const bool stacked = co_await bag.Get().TryAddItem(item.Get());
  if (!stacked)
    if (GrabbableItem* refused = item.TryGet()) GetScene().Destroy(refused->Object());
}

Task<void> ProductZone::PickItem(Ref<Player> player) {
  // The character is fixed here: the item goes to this stack even if the character leaves meanwhile.
  const Ref<Bag> carried = player.Get().bag;
  if (!carried.Get().CanAddItem()) co_return;
  PopResult<> popped = bag.Get().TryPopItem();
  if (!popped.found) co_return;
  // The item lies where it was on the pile until the rest has settled (at once when it was the last).
  co_await popped.task;
  const bool taken = co_await carried.Get().TryAddItem(popped.item.Get());
  if (taken) co_return;
  // Stacks are read afresh after every await: either one may have been destroyed meanwhile.
  const bool back = co_await bag.Get().TryAddItem(popped.item.Get());
  if (!back)
    if (GrabbableItem* refused = popped.item.TryGet()) GetScene().Destroy(refused->Object());
}
