#pragma once
// Customer: a shopper cloned at the entrance and handed a wish list. From then on it walks the
// walkable surface to shelves that hold stock, takes one item of the wished kind per visit into
// its own stack, walks to the cash point, joins the cashier's queue and, once served, walks to
// the exit and destroys its object (with the books it carries). It never gives up: a wish waits
// as long as no shelf can serve it, and a walk waits as long as the customer has not arrived.
// Meanwhile its animator gets "Run" (moved more than 0.2 units in the last 250 ms) and
// "ChipCount" (items carried, every fixed step).
//
// Scene data (required, set in the template): animator, agent, bag (a stack inside the
// customer's own object that accepts PrintedBook and holds at least 5 items).
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/async/Task.h"
#include "engine/core/Math.h"
#include "engine/navigation/WalkableSurface.h"
#include "engine/scene/Scene.h"
#include "game/items/Bag.h"
#include "game/items/ItemType.h"

class Customer final : public engine::Component {
 public:
  /// The customer's own stack that receives the items it takes.
  engine::Ref<Bag> bag;

  template <class V>
  void Fields(V& v) {
    v("animator", animator);
    v("agent", agent);
    v("bag", bag);
  }

  /// Starts the shopping road for `plans` (one entry per wanted item, served in order); it runs up
  /// to its first wait before this returns and is never cancelled. Call once, right after cloning.
  void Init(std::vector<ItemType> plans);

  /// Starts the walk-animation timer (owned by the customer, ends with it).
  void OnStart() override;
  /// Shows the carried count on the animator.
  void OnFixedStep(float step) override;

 private:
  static constexpr int WishWaitMs = 300;
  static constexpr int ArrivalPollMs = 500;
  static constexpr int WalkCheckMs = 250;
  static constexpr float WalkSpeed = 3.0f;     // to a shelf, units per second
  static constexpr float HurrySpeed = 4.2f;    // to the cash point and the exit
  static constexpr float ArrivalSqrDistance = 0.75f;  // horizontal, about 0.866 units
  static constexpr float RunThreshold = 0.2f;  // units per walk check

  engine::Task<void> Shop(std::vector<ItemType> plans);
  /// Walks to `target` and finishes once the customer stands within the arrival radius of it,
  /// seen from above, at a poll every 500 ms (never sooner than the first poll). Sets the agent's
  /// speed and destination before it returns; stops the agent on arrival.
  engine::Task<void> Go(engine::Vector3 target, bool speedUp);
  /// The cashier's completion action: walks to the exit, then destroys the customer's object.
  void OnCompleted();
  engine::Task<void> Leave();
  void CheckWalking();

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::NavAgent> agent;
  engine::Vector3 _lastPosition{};  // world position at the previous walk check; starts at the origin
};
