#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/items/Bag.h"
#include "game/items/BlankBook.h"
#include "game/items/Money.h"
#include "game/items/PrintedBook.h"

void RegisterGameComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  registry.Register<BlankBook>("BlankBook");
  registry.Register<PrintedBook>("PrintedBook");
  registry.Register<Money>("Money");
  registry.Register<Bag>("Bag");
}
