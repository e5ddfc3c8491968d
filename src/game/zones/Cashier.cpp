#include "game/zones/Cashier.h"

#include <utility>

#include "engine/core/Errors.h"
#include "engine/timing/IntervalTimer.h"
#include "game/progress/GameInjector.h"

using namespace engine;

namespace {

// Clears the serving flag however the serve ends (normally, or by a set-up error).
struct ServingScope {
  explicit ServingScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~ServingScope() { flag_ = false; }
  ServingScope(const ServingScope&) = delete;
  ServingScope& operator=(const ServingScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void Cashier::RegisterCustomer(int bookCount, Ref<Transform> customer, std::function<void()> onCompleted) {
  _customerQueue.push_back({bookCount, std::move(customer), std::move(onCompleted)});
}

void Cashier::OnCreate() {
  Singleton = this;
  IntervalTimer::StartSeconds(*this, processTime, [this] { OnServeTick(); })
      .Where([this] { return CanServe(); })
      .Where([this] { return !_customerQueue.empty(); });
}

bool Cashier::CanServe() const {
  // The clerk's area is read only while the character is away from the counter.
  return IsPlayerInteracting || clerkArea->IsUpgraded();
}

void Cashier::OnServeTick() {
  if (_serving) return;
  Serve().Forget();
}

Task<void> Cashier::Serve() {
  ServingScope scope(_serving);
  // A copy: the entry itself stays at the head until the serve ends.
  const QueueEntry head = _customerQueue.front();
  for (int note = 0; note < head.bookCount; ++note) {
    GameInjector* injector = GameInjector::Singleton;
    if (!injector)
      throw MissingReferenceError("Cashier on '" + Object().Name() +
                                  "': there is no GameInjector to take the Money template from; the scene needs one");
    const GrabbableItem& money = injector->Template(ItemType::Money);
    const Vector3 above = head.customer->Position() + Vector3::Up();
    Ref<GrabbableItem> item(GetScene().Clone(money, {.position = above, .rotation = Quaternion::Identity()}));
    const bool stacked = co_await zone->moneyBag->TryAddItem(item.Get());
    // A refused note (the pile is full or takes no money) is lost; the serve goes on.
    if (!stacked)
      if (GrabbableItem* refused = item.TryGet()) GetScene().Destroy(refused->Object());
  }
  if (head.onCompleted) head.onCompleted();
  _customerQueue.pop_front();
}

void Cashier::OnFrame() { waitParticle->SetActive(!_customerQueue.empty()); }

void Cashier::OnDestroy() {
  if (Singleton == this) Singleton = nullptr;
}

void Cashier::OnPlayerJoin() { cinemaCamera->SetPriority(ShowPriority); }

void Cashier::OnPlayerLeave() { cinemaCamera->SetPriority(HidePriority); }
