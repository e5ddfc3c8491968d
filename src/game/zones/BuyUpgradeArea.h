#pragma once
// BuyUpgradeArea: a floor zone the character pays off one unit of money at a time. Its remaining
// price lives in the progress store under saveKey, so a partly paid area resumes where it
// stopped; when the price reaches 0 the area counts as bought (IsUpgraded), hides its object for
// good and sends the design event "Buy " + saveKey once.
//
// Creation runs at execution order -1 (after GameSystem and the advert preset, before every
// order-0 class) and writes the price back to the store at once, so every area key exists before
// an object waiting on it reads it (a missing key would read as bought there).
//
// Paying: 500 ms after the character steps on the area (the arming), one unit every 50 ms while
// the balance allows and the character stays; leaving disarms, and a leave or a new entry voids
// an arming still waiting. Every unit paid writes the key, so its listeners run once per unit.
//
// Scene data: saveKey, defaultPrice (start price when the key is missing, default 100),
// priceText (required: without it creation fails before the key is written).
#include <functional>
#include <string>

#include "engine/async/Task.h"
#include "engine/ui/Text.h"
#include "game/zones/PlayerInteractionPlace.h"

class BuyUpgradeArea final : public PlayerInteractionPlace {
 public:
  std::string saveKey;
  /// Called with true at the moment the area finds itself bought (at creation when the stored
  /// price is 0, or by the payment that reaches 0). Nothing in the game sets it.
  std::function<void(bool)> OnStatusUpdated;

  template <class V>
  void Fields(V& v) {
    PlayerInteractionPlace::Fields(v);
    v("saveKey", saveKey);
    v("defaultPrice", defaultPrice);
    v("priceText", priceText);
  }

  /// Whether the area is paid off; true from the moment the price is found at 0, for good.
  bool IsUpgraded() const { return _isUpgraded; }
  /// The remaining price (may be below 0 only when the stored data was edited; then it never pays).
  int PriceNow() const { return _priceNow; }

  int ExecutionOrder() const override { return -1; }
  void OnCreate() override;

 protected:
  void OnPlayerJoin() override;
  void OnPlayerLeave() override;

 private:
  void PayTick();
  void OnRefreshPrice();
  engine::Task<void> Arm();

  static constexpr int PayPeriodMs = 50;
  static constexpr int ArmDelayMs = 500;

  int defaultPrice = 100;
  engine::Ref<engine::Text> priceText;
  int _priceNow = 0;
  bool _playerJoined = false;
  int _token = -1;
  bool _isUpgraded = false;
};
