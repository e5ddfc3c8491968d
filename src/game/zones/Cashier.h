#pragma once
// Cashier: the counter. Customers who have their books join its first-in, first-out queue; while
// the character stands at the counter, or at all times once the clerk's purchase area is bought,
// every processTime seconds the customer at the head is served: one money note per wanted book is
// cloned just above the customer and offered to the money pile, then the customer is released and
// leaves the queue. The waiting marker shows exactly while the queue holds someone, and the
// counter's close-up camera is raised while the character stands there.
//
// One serve at a time: a serve keeps its entry at the head until its last note has been answered,
// so a serving tick that comes while a serve still runs (a serve that outlasts the period, e.g.
// with a long re-layout time or a very low frame rate) does nothing; each entry is served once
// and removed once.
//
// Scene data (all required, used without checks): cashPoint, zone, cinemaCamera, waitParticle,
// clerkArea.
#include <deque>
#include <functional>

#include "engine/async/Task.h"
#include "engine/rendering/VirtualCamera.h"
#include "engine/scene/Scene.h"
#include "game/zones/BuyUpgradeArea.h"
#include "game/zones/MoneyPresentZone.h"
#include "game/zones/PlayerInteractionPlace.h"

class Cashier final : public PlayerInteractionPlace {
 public:
  /// The counter, set when it is created (a later one replaces it); cleared when it is destroyed.
  static inline Cashier* Singleton = nullptr;

  /// One waiting customer, as the customer hands itself in.
  struct QueueEntry {
    int bookCount = 0;                        ///< notes to pay out: the customer's wish count
    engine::Ref<engine::Transform> customer;  ///< the notes start 1 unit above its position
    std::function<void()> onCompleted;        ///< called once, after the last note is answered
  };

  /// Where every customer stands to pay.
  engine::Ref<engine::Transform> cashPoint;

  template <class V>
  void Fields(V& v) {
    PlayerInteractionPlace::Fields(v);
    v("cashPoint", cashPoint);
    v("zone", zone);
    v("cinemaCamera", cinemaCamera);
    v("waitParticle", waitParticle);
    v("clerkArea", clerkArea);
  }

  /// Appends a customer at the end of the queue. The cashier keeps `onCompleted` until it has
  /// called it; `customer` must stay alive until then.
  void RegisterCustomer(int bookCount, engine::Ref<engine::Transform> customer, std::function<void()> onCompleted);
  /// Entries in the queue, the one being served included.
  int GetQueueCount() const { return static_cast<int>(_customerQueue.size()); }

  /// Publishes the counter and starts the serving timer (owned by the counter, ends with it).
  void OnCreate() override;
  /// Shows the waiting marker exactly while the queue is not empty.
  void OnFrame() override;
  /// Unpublishes the counter when it is the published one.
  void OnDestroy() override;

 protected:
  void OnPlayerJoin() override;
  void OnPlayerLeave() override;

 private:
  static constexpr int ShowPriority = 15;  // above the follow camera
  static constexpr int HidePriority = 5;   // below it

  bool CanServe() const;
  void OnServeTick();
  engine::Task<void> Serve();

  std::deque<QueueEntry> _customerQueue;  // the head (index 0) is served first
  engine::Ref<MoneyPresentZone> zone;
  engine::Ref<engine::VirtualCamera> cinemaCamera;
  engine::Ref<engine::SceneObject> waitParticle;
  engine::Ref<BuyUpgradeArea> clerkArea;
  float processTime = 1.2f;  // seconds between serving ticks
  bool _serving = false;     // a serve is running; its entry is still at the head
};
