#pragma once
// ProductZone: a pile of products that the character picks up by standing on it. A pile either
// makes items of `itemType` on its own (autoCreate: the blank-book pile) or receives finished items
// through Add (a machine's output pile, which must have autoCreate off).
//
// A finished item goes straight into the character's stack when the character stands on the pile
// and that stack takes it, else onto the pile; an item neither takes is destroyed. While the
// character stands on the pile, a timer of period Player::PickTimeSec (read when the zone starts)
// moves one item per tick from the pile to the character. Every hand-over and every pick is a
// fire-and-forget sequence: nobody waits for or cancels it, and one that meets a set-up error (a
// kind without a template, an empty reference) ends there with an error line while the countdown
// and the timer go on. Main thread only.
//
// Scene data: bag (required: the pile; its capacity and accepted kinds decide what it takes),
// autoCreate, productionSec, productPoint (required while autoCreate is on), itemType.
#include "engine/async/Task.h"
#include "engine/scene/Scene.h"
#include "game/items/Bag.h"
#include "game/items/GrabbableItem.h"
#include "game/items/ItemType.h"
#include "game/player/Player.h"
#include "game/zones/PlayerInteractionPlace.h"

class ProductZone final : public PlayerInteractionPlace {
 public:
  /// The pile. The blank-book machine's level hook sets its capacity.
  engine::Ref<Bag> bag;
  /// Seconds between the items the zone makes on its own; a change takes effect at the next
  /// reset of the countdown, never shortening or lengthening the one that runs.
  float productionSec = 5.0f;

  template <class V>
  void Fields(V& v) {
    PlayerInteractionPlace::Fields(v);
    v("bag", bag);
    v("autoCreate", autoCreate);
    v("productionSec", productionSec);
    v("productPoint", productPoint);
    v("itemType", itemType);
  }

  /// Starts handing `item` over (to the character standing here, else the pile, else it is
  /// destroyed) and returns at once. The caller gives the item up; its kind is not tested here.
  void Add(GrabbableItem& item);

  /// Starts the pick timer (owned by the zone, disposed with it).
  void OnStart() override;
  /// Counts the production period down by `step` seconds and makes an item when it runs out.
  void OnFixedStep(float step) override;

 private:
  /// Makes one item of itemType at productPoint and hands it over.
  engine::Task<void> CreateAndAdd();
  /// The character is looked at once, as the sequence begins; refusals answer at once, so the
  /// item's destination is settled in the step that called this.
  engine::Task<void> HandOver(engine::Ref<GrabbableItem> item);
  /// Moves the pile's top item to `player`'s stack, or back on top of the pile when that refuses.
  engine::Task<void> PickItem(engine::Ref<Player> player);

  bool autoCreate = true;
  engine::Ref<engine::Transform> productPoint;
  ItemType itemType = ItemType::BlankBook;

  // Not scene data: every producing zone has 0.5 s to its first item, whatever productionSec is.
  float _time = 0.5f;
};
