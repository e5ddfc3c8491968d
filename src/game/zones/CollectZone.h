#pragma once
// CollectZone: a tray that takes items of one kind from the character's stack while the character
// stands on it — a machine's input tray, or the stocking zone of a shelf, whose stack it shares.
// A timer of period Player::PickTimeSec (read when the zone starts) starts one transfer per tick:
// the topmost item of collectItemType leaves the character's stack (items of other kinds above it
// close the gap) and goes onto the tray, or back to the character when the tray refuses it, or is
// destroyed when neither takes it. Transfers are fire-and-forget sequences; one that meets a set-up
// error ends there with an error line while the timer goes on. Main thread only.
//
// Scene data: bag (required: the tray), collectItemType.
#include "engine/async/Task.h"
#include "engine/scene/Scene.h"
#include "game/items/Bag.h"
#include "game/items/ItemType.h"
#include "game/player/Player.h"
#include "game/zones/PlayerInteractionPlace.h"

class CollectZone final : public PlayerInteractionPlace {
 public:
  /// The tray; for a shelf's zone, the shelf's own stack. A machine takes its inputs from it.
  engine::Ref<Bag> bag;

  template <class V>
  void Fields(V& v) {
    PlayerInteractionPlace::Fields(v);
    v("bag", bag);
    v("collectItemType", collectItemType);
  }

  /// Starts the collect timer (owned by the zone, disposed with it).
  void OnStart() override;

 private:
  /// Moves `player`'s topmost item of collectItemType onto the tray; the character is fixed when
  /// the tick starts it, so the item may return to that stack after the character has left.
  engine::Task<void> CollectItem(engine::Ref<Player> player);

  ItemType collectItemType = ItemType::BlankBook;
};
