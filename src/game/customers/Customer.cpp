#include "game/customers/Customer.h"

#include <string>
#include <utility>

#include "engine/async/Scheduler.h"
#include "engine/core/Errors.h"
#include "engine/timing/IntervalTimer.h"
#include "game/progress/GameInjector.h"
#include "game/zones/BookShelf.h"
#include "game/zones/Cashier.h"
#include "utility/ListExtension.h"

using namespace engine;

namespace {

// Set-up errors of the road: each ends the sequence that looked it up, with a line that says why.
const std::vector<Ref<BookShelf>>& ShelvesOf(ItemType kind, const SceneObject& customer) {
  auto it = BookShelfManager::BookShelves.find(kind);
  if (!BookShelfManager::HasRegistry || it == BookShelfManager::BookShelves.end())
    throw KeyNotFoundError("Customer on '" + customer.Name() + "': no shelves are registered for " + ToString(kind) +
                           "; the scene needs a BookShelfManager and a shelf of that type");
  return it->second;
}

Cashier& TheCashier(const SceneObject& customer) {
  if (!Cashier::Singleton)
    throw MissingReferenceError("Customer on '" + customer.Name() +
                                "': there is no Cashier to pay at; the scene needs one");
  return *Cashier::Singleton;
}

}  // namespace

void Customer::Init(std::vector<ItemType> plans) { Shop(std::move(plans)).Forget(); }

void Customer::OnStart() { IntervalTimer::Start(*this, WalkCheckMs, [this] { CheckWalking(); }); }

void Customer::OnFixedStep(float) { animator->SetInteger("ChipCount", bag->Count()); }

void Customer::CheckWalking() {
  const bool moved = Vector3::Distance(GetTransform().Position(), _lastPosition) > RunThreshold;
  animator->SetBool("Run", moved);
  _lastPosition = GetTransform().Position();
}

Task<void> Customer::Shop(std::vector<ItemType> plans) {
  std::size_t index = 0;
  while (index < plans.size()) {
    co_await Delay(WishWaitMs);
    const ItemType kind = plans[index];
    // Any stock counts when choosing; only the wished kind counts when taking. A shelf that no
    // longer exists cannot serve and is passed over.
    std::vector<Ref<BookShelf>> stocked;
    for (const Ref<BookShelf>& shelf : ShelvesOf(kind, Object())) {
      const BookShelf* alive = shelf.TryGet();
      if (alive && alive->bag.IsAlive() && alive->bag->Count() != 0) stocked.push_back(shelf);
    }
    if (stocked.empty()) continue;  // same wish again after the next wait
    const Ref<BookShelf> shelf = ListExtension::Random(stocked);
    co_await Go(shelf->sellPoint->Position(), false);

    PopResult<> taken = shelf->bag->TryPopItem(kind);
    if (!taken.found) continue;  // emptied meanwhile: pick again after the next wait
    const bool carried = co_await bag->TryAddItem(taken.item.Get());
    // A book the customer's stack refuses is lost; the wish still counts as served (and paid).
    if (!carried)
      if (GrabbableItem* refused = taken.item.TryGet()) GetScene().Destroy(refused->Object());
    co_await taken.task;
    ++index;
  }

  co_await Go(TheCashier(Object()).cashPoint->Position(), true);
  // The completion action may outlive this customer in the queue; a gone customer ignores it.
  Ref<Customer> self(this);
  TheCashier(Object()).RegisterCustomer(static_cast<int>(plans.size()), GetTransform(), [self] {
    if (Customer* customer = self.TryGet()) customer->OnCompleted();
  });
}

Task<void> Customer::Go(Vector3 target, bool speedUp) {
  agent->SetSpeed(speedUp ? HurrySpeed : WalkSpeed);
  (void)agent->SetDestination(target);  // a far-off target simply never counts as reached
  for (;;) {
    co_await Delay(ArrivalPollMs);
    const Vector3 p = GetTransform().Position();
    const float dx = target.x - p.x;
    const float dz = target.z - p.z;
    if (dx * dx + dz * dz <= ArrivalSqrDistance) break;
  }
  agent->SetSpeed(0);
}

void Customer::OnCompleted() { Leave().Forget(); }

Task<void> Customer::Leave() {
  GameInjector* injector = GameInjector::Singleton;
  if (!injector)
    throw MissingReferenceError("Customer on '" + Object().Name() +
                                "': there is no GameInjector to find the exit with; the scene needs one");
  co_await Go(injector->customerExit->Position(), true);
  GetScene().Destroy(Object());
}
