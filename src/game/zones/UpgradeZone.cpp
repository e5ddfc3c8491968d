#include "game/zones/UpgradeZone.h"

#include <cstdint>

#include "engine/sdk/AnalyticsSdk.h"
#include "game/progress/GameSystem.h"

using namespace engine;

namespace {

// A scene reference the zone cannot work without; the error names the zone, the field and the fix.
template <class T>
T& Require(const UpgradeZone& zone, const Ref<T>& field, const char* name) {
  if (T* target = field.TryGet()) return *target;
  throw MissingReferenceError("UpgradeZone on '" + zone.Object().Name() + "': " + name + " is " +
                              (field.IsSet() ? "destroyed" : "not set") + "; set it in the scene data");
}

}  // namespace

void UpgradeZone::OnStart() {
  ShowWindow(false);
  // Buttons may outlive the zone; a listener of a destroyed zone does nothing.
  Ref<UpgradeZone> self(this);
  const auto on = [self](void (UpgradeZone::*action)()) {
    return [self, action] {
      if (UpgradeZone* zone = self.TryGet()) (zone->*action)();
    };
  };
  Require(*this, closeButton, "closeButton").AddClickListener(on(&UpgradeZone::HideWindow));
  Require(*this, yourCapacityButton, "yourCapacityButton").AddClickListener(on(&UpgradeZone::BuyYourCapacity));
  Require(*this, createSpeedButton, "createSpeedButton").AddClickListener(on(&UpgradeZone::BuyCreateSpeed));
  Require(*this, printerSpeedButton, "printerSpeedButton").AddClickListener(on(&UpgradeZone::BuyPrinterSpeed));
}

void UpgradeZone::OnPlayerJoin() {
  ShowWindow(true);
  RefreshPriceText();
}

void UpgradeZone::OnPlayerLeave() { ShowWindow(false); }

void UpgradeZone::ShowWindow(bool shown) { Require(*this, windowCanvas, "windowCanvas").Object().SetActive(shown); }

void UpgradeZone::RefreshPriceText() {
  Require(*this, yourCapacityPriceText, "yourCapacityPriceText")
      .SetText(std::to_string(GetLevelUpPrice(YourCapacityKey)));
  Require(*this, createSpeedPriceText, "createSpeedPriceText").SetText(std::to_string(GetLevelUpPrice(CreateSpeedKey)));
  Require(*this, printerSpeedPriceText, "printerSpeedPriceText")
      .SetText(std::to_string(GetLevelUpPrice(PrinterSpeedKey)));
}

void UpgradeZone::Buy(const std::string& key) {
  const int price = GetLevelUpPrice(key);
  if (!GameSystem::For(*this).TryUseMoney(price)) return;  // too little money: the press is ignored
  AddLevel(key);
  RefreshPriceText();
}

void UpgradeZone::AddLevel(const std::string& key) {
  // 32-bit wrap past the largest level rather than undefined overflow, like the price formulas.
  const int level = static_cast<int>(static_cast<std::uint32_t>(GetLevel(key)) + 1u);
  GameSystem::Singleton->SetSetting(key, level);
  AnalyticsSdk::SendDesignEvent(key + " : " + std::to_string(level));
}
