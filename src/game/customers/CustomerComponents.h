#pragma once
// Registers the checkout and customer component types — Cashier, MoneyPresentZone, Customer,
// CustomerManager — with engine::ComponentRegistry under their class names. Call once at
// start-up, before any scene is loaded; calling again is harmless.

/// Registers the checkout and the customers.
void RegisterCustomerComponents();
