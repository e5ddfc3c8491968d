/*
 * Turns the scene's item list into a lookup by kind, which Template reads and which throws for an
 * absent kind.
 */
#include "game/progress/GameInjector.h"

#include <string>

#include "engine/core/Errors.h"

using namespace engine;

void GameInjector::OnCreate() {
  Singleton = this;
  // A kind listed twice keeps its last template.
  for (const auto& pair : items) ItemTemplates[pair.ItemType] = pair.Template;
}

void GameInjector::OnDestroy() {
  // A registry created later keeps its own pointer.
  if (Singleton == this) Singleton = nullptr;
}

GrabbableItem& GameInjector::Template(::ItemType kind) const {
  auto it = ItemTemplates.find(kind);
  if (it == ItemTemplates.end())
    throw KeyNotFoundError("GameInjector: no item template for " + ToString(kind) +
                           "; add a pair for it to the \"items\" list");
  return it->second.Get();
}
