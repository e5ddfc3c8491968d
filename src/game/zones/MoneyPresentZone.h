#pragma once
// MoneyPresentZone: the money pile in front of the counter. The cashier lays its notes into
// moneyBag; while the character stands on the pile, every 100 ms all notes lying there (those
// still moving into place included) are destroyed and credited, one unit each, through
// GameSystem::AddMoney, whose icons fly from the stack's origin.
//
// Scene data: moneyBag (required; it must accept ItemType::Money or every note is refused).
#include "engine/scene/Scene.h"
#include "game/items/Bag.h"
#include "game/zones/PlayerInteractionPlace.h"

class MoneyPresentZone final : public PlayerInteractionPlace {
 public:
  /// The pile's stack; filled by the cashier, emptied by the cash-in tick.
  engine::Ref<Bag> moneyBag;

  template <class V>
  void Fields(V& v) {
    PlayerInteractionPlace::Fields(v);
    v("moneyBag", moneyBag);
  }

  /// Starts the cash-in timer (owned by the pile, ends with it).
  void OnStart() override;

 private:
  static constexpr int CashInPeriodMs = 100;

  void CashIn();
};
