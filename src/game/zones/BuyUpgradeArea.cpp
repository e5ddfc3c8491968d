#include "game/zones/BuyUpgradeArea.h"

#include "engine/async/Scheduler.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/timing/IntervalTimer.h"
#include "game/progress/GameSystem.h"

using namespace engine;

void BuyUpgradeArea::OnCreate() {
  _priceNow = GameSystem::For(*this).GetSetting(saveKey, defaultPrice);
  OnRefreshPrice();
  if (_isUpgraded) return;
  // Owned by the area: it ends with the area's destruction, not when the area hides itself.
  // The filters run in this order at every tick; a bought area's timer never passes again.
  IntervalTimer::Start(*this, PayPeriodMs, [this] { PayTick(); })
      .Where([this] { return _playerJoined; })
      .Where([this] { return _priceNow > 0; })
      .Where([this] { return IsPlayerInteracting; });
}

void BuyUpgradeArea::PayTick() {
  if (!GameSystem::For(*this).TryUseMoney(1)) return;  // the next tick tries again
  --_priceNow;
  OnRefreshPrice();
  if (_priceNow == 0) AnalyticsSdk::SendDesignEvent("Buy " + saveKey);
}

void BuyUpgradeArea::OnRefreshPrice() {
  Text* label = priceText.TryGet();
  if (!label)
    throw MissingReferenceError("BuyUpgradeArea on '" + Object().Name() + "': priceText is " +
                                (priceText.IsSet() ? "destroyed" : "not set") +
                                "; point it at the label that shows the area's remaining price");
  label->SetText(std::to_string(_priceNow));
  // The key's listeners run inside this write: the objects waiting on the key appear before the
  // area marks itself bought below.
  GameSystem::For(*this).SetSetting(saveKey, _priceNow);
  if (_priceNow != 0) return;  // a price below 0 (edited data) never counts as bought
  _isUpgraded = true;
  if (OnStatusUpdated) OnStatusUpdated(true);
  Object().SetActive(false);
}

void BuyUpgradeArea::OnPlayerJoin() { Arm().Forget(); }

void BuyUpgradeArea::OnPlayerLeave() {
  _playerJoined = false;
  ++_token;  // voids an arming still waiting
}

Task<void> BuyUpgradeArea::Arm() {
  const int token = ++_token;
  co_await Delay(ArmDelayMs);
  if (_token == token) _playerJoined = true;
}
