/*
 * Fills the shared component registry with the production types. The class and its name string are
 * separate arguments, so renaming a class does not change the name it is registered under.
 */
#include "game/zones/ProductionComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/zones/BlankBookMachine.h"
#include "game/zones/BookPrinter.h"
#include "game/zones/CollectZone.h"
#include "game/zones/ProductMachine.h"
#include "game/zones/ProductZone.h"

void RegisterProductionComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  registry.Register<ProductZone>("ProductZone");
  registry.Register<CollectZone>("CollectZone");
  registry.Register<ProductMachine>("ProductMachine");
  registry.Register<BlankBookMachine>("BlankBookMachine");
  registry.Register<BookPrinter>("BookPrinter");
}
