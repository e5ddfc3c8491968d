/*
 * Adds three purchase-side component types to the shared registry; ActivateOnSettingChange is
 * declared under game/progress but registered here with the zones.
 */
#include "game/zones/PurchaseComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/progress/ActivateOnSettingChange.h"
#include "game/zones/BuyUpgradeArea.h"
#include "game/zones/UpgradeZone.h"

void RegisterPurchaseComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  registry.Register<BuyUpgradeArea>("BuyUpgradeArea");
  registry.Register<ActivateOnSettingChange>("ActivateOnSettingChange");
  registry.Register<UpgradeZone>("UpgradeZone");
}
