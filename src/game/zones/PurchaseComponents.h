#pragma once
// Registers the component types that spend money and unlock the shop — BuyUpgradeArea,
// ActivateOnSettingChange, UpgradeZone — with engine::ComponentRegistry under their class names.
// Call once at start-up, before any scene is loaded; calling again is harmless.

/// Registers the purchase areas, the settings-driven objects and the upgrade zone.
void RegisterPurchaseComponents();
