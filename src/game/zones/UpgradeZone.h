#pragma once
// UpgradeZone: the spot on the shop floor where money buys the three upgrade levels. While the
// character stands on it the upgrade window is shown; each press of a buy button buys exactly one
// level of that kind when the balance covers its price. The new level goes to the progress store,
// whose listeners retune the character's stack or a machine inside the press, and the design
// event "<key> : <new level>" records the purchase. There is no maximum level.
//
// The window is hidden before the zone's first frame, shown on every entry of the character and
// hidden on its exit or by the close button (then it shows again only at the next entry). The
// price labels change only on entry and after the window's own purchases.
//
// The class-wide level formulas come from UpgradeTuning (UpgradeZone::GetLevelUpPrice, ...).
//
// Scene data (all required; a missing one fails the step that uses it): windowCanvas,
// closeButton, yourCapacityButton, createSpeedButton, printerSpeedButton, yourCapacityPriceText,
// createSpeedPriceText, printerSpeedPriceText.
#include <string>
#include <tuple>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/zones/PlayerInteractionPlace.h"
#include "game/zones/UpgradeTuning.h"

class UpgradeZone final : public PlayerInteractionPlace, public UpgradeTuning {
 public:
  UpgradeZone() = default;

  template <class V>
  void Fields(V& v) {
    PlayerInteractionPlace::Fields(v);
    v("windowCanvas", windowCanvas);
    v("closeButton", closeButton);
    v("yourCapacityButton", yourCapacityButton);
    v("createSpeedButton", createSpeedButton);
    v("printerSpeedButton", printerSpeedButton);
    v("yourCapacityPriceText", yourCapacityPriceText);
    v("createSpeedPriceText", createSpeedPriceText);
    v("printerSpeedPriceText", printerSpeedPriceText);
  }

  /// Raises the level under `key` (one of the three level keys) by one in the progress store
  /// (its listeners run inside) and sends the design event "<key> : <new level>". Spends nothing.
  static void AddLevel(const std::string& key);
  static std::tuple<int, int, int> GetCustomerSetting();  ///< (limit 3..20 = shelved printed books / 8, 4, 6)

  /// Hides the window and wires the four buttons (once; the listeners live as long as the buttons
  /// and do nothing after the zone is destroyed).
  void OnStart() override;

 protected:
  void OnPlayerJoin() override;
  void OnPlayerLeave() override;

 private:
  void BuyYourCapacity() { Buy(YourCapacityKey); }
  void BuyCreateSpeed() { Buy(CreateSpeedKey); }
  void BuyPrinterSpeed() { Buy(PrinterSpeedKey); }
  void HideWindow() { ShowWindow(false); }
  void Buy(const std::string& key);
  void RefreshPriceText();
  void ShowWindow(bool shown);

  engine::Ref<engine::Canvas> windowCanvas;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> yourCapacityButton;
  engine::Ref<engine::Button> createSpeedButton;
  engine::Ref<engine::Button> printerSpeedButton;
  engine::Ref<engine::Text> yourCapacityPriceText;
  engine::Ref<engine::Text> createSpeedPriceText;
  engine::Ref<engine::Text> printerSpeedPriceText;
};
