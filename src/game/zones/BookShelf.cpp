/*
 * Shelves enter a static registry when they start, which throws unless a manager was created
 * earlier.
 */
#include "game/zones/BookShelf.h"

#include "engine/core/Errors.h"

using namespace engine;

void BookShelf::OnStart() {
  if (!BookShelfManager::HasRegistry)
    throw KeyNotFoundError("BookShelf on '" + Object().Name() + "': the scene holds no BookShelfManager, so the shelf has nowhere to register");
  // A kind without a list yet gets an empty one here.
  BookShelfManager::BookShelves[type].push_back(Ref<BookShelf>(this));
}

void BookShelfManager::OnCreate() {
  BookShelves = {};
  BookShelves[ItemType::PrintedBook] = {};
  HasRegistry = true;
}
