/*
 * Binds each checkout and customer class to the string the registry knows it by, so renaming a
 * class here leaves its registered name as it is.
 */
#include "game/customers/CustomerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerManager.h"
#include "game/zones/Cashier.h"
#include "game/zones/MoneyPresentZone.h"

void RegisterCustomerComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  registry.Register<Cashier>("Cashier");
  registry.Register<MoneyPresentZone>("MoneyPresentZone");
  registry.Register<Customer>("Customer");
  registry.Register<CustomerManager>("CustomerManager");
}
