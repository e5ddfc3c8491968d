/*
 * Turns a repeating timer into shoppers: after a delay the timer starts, and each tick passes
 * checks on stock, limit, template and entrance before it clones a customer, hands it a wish list
 * and records it. The tick and the fixed step share _customers: one appends, the other drops
 * destroyed entries, and the size is compared with the limit. A tick stopped by a check has
 * created nothing.
 */
#include "game/customers/CustomerManager.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/async/Scheduler.h"
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/timing/IntervalTimer.h"
#include "game/progress/GameInjector.h"
#include "game/zones/BookShelf.h"
#include "game/zones/UpgradeZone.h"
#include "utility/ListExtension.h"

using namespace engine;

void CustomerManager::OnStart() { Begin().Forget(); }

Task<void> CustomerManager::Begin() {
  co_await Delay(StartDelayMs);
  if (IsDestroyed()) co_return;  // the spawner went away while waiting: nothing to start
  IntervalTimer::StartSeconds(*this, SpawnPeriodSec, [this] { CreateCustomer(); });
}

void CustomerManager::OnFixedStep(float) {
  std::erase_if(_customers, [](const Ref<Customer>& customer) { return !customer.IsAlive(); });
}

void CustomerManager::CreateCustomer() {
  const std::string self = "CustomerManager on '" + Object().Name() + "'";
  auto shelves = BookShelfManager::BookShelves.find(ItemType::PrintedBook);
  if (!BookShelfManager::HasRegistry || shelves == BookShelfManager::BookShelves.end())
    throw KeyNotFoundError(self + ": there is no shelf registry for PrintedBook; the scene needs a BookShelfManager");
  // A destroyed shelf or one whose bag is gone counts as empty, so leftover references in the
  // registry cannot bring in a customer.
  const bool anyStocked = std::any_of(shelves->second.begin(), shelves->second.end(), [](const Ref<BookShelf>& shelf) {
    const BookShelf* alive = shelf.TryGet();
    return alive && alive->bag.IsAlive() && alive->bag->Count() != 0;
  });
  if (!anyStocked) return;

  const auto [limit, lowest, bound] = UpgradeZone::GetCustomerSetting();
  // With 40 books on display the limit is 5, so a sixth customer waits for a later tick; 10 books
  // give 1, raised to 3.
  if (static_cast<int>(_customers.size()) >= limit) return;

  const Ref<Customer> chosen = ListExtension::Random(customerTemplates);
  if (!chosen.IsAlive())
    throw MissingReferenceError(self + ": customerTemplates is empty or holds a destroyed entry; add a Customer template");
  GameInjector* injector = GameInjector::Singleton;
  if (!injector || !injector->customerEnter.IsAlive())
    throw MissingReferenceError(self + ": there is no GameInjector with a customerEnter point to place customers at");
  const Vector3 entrance = injector->customerEnter->Position();
  Customer& customer = GetScene().Clone(chosen.Get(), {.position = entrance, .rotation = Quaternion::Identity()});

  const int wishes = Random::Range(lowest, bound);
  // The clamp matters because a negative count cast to size_t would ask for an enormous list.
  customer.Init(std::vector<ItemType>(static_cast<std::size_t>(std::max(wishes, 0)), ItemType::PrintedBook));
  _customers.emplace_back(customer);
}
