/*
 * Enters the game's component types in the engine's shared registry. Items, player, progress and
 * shelf types are registered directly; purchase, customer and production types come in through
 * their own functions, so one call at start-up covers them all.
 */
#include "game/GameComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/customers/CustomerComponents.h"
#include "game/items/Bag.h"
#include "game/items/BlankBook.h"
#include "game/items/Money.h"
#include "game/items/PrintedBook.h"
#include "game/player/Player.h"
#include "game/player/PlayerMove.h"
#include "game/progress/AdSetting.h"
#include "game/progress/GameInjector.h"
#include "game/progress/GameSystem.h"
#include "game/zones/BookShelf.h"
#include "game/zones/ProductionComponents.h"
#include "game/zones/PurchaseComponents.h"

void RegisterGameComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  registry.Register<BlankBook>("BlankBook");
  registry.Register<PrintedBook>("PrintedBook");
  registry.Register<Money>("Money");
  registry.Register<Bag>("Bag");
  registry.Register<GameSystem>("GameSystem");
  registry.Register<GameInjector>("GameInjector");
  registry.Register<AdSetting>("AdSetting");
  registry.Register<Player>("Player");
  registry.Register<PlayerMove>("PlayerMove");
  registry.Register<BookShelf>("BookShelf");
  registry.Register<BookShelfManager>("BookShelfManager");
  // A type that belongs to one of these three groups is registered in that group's function, not
  // in the list above.
  RegisterPurchaseComponents();
  RegisterCustomerComponents();
  RegisterProductionComponents();
}
