#pragma once
// The game's one persistent key/value store, opened by the host (the app, or a test) and reached
// by game code through `Prefs::Store()`. Documented process-wide singleton; main thread only.
#include "engine/core/Errors.h"
#include "engine/storage/PersistentStore.h"

namespace engine {

class Prefs {
 public:
  /// Makes `store` the game's store (nullptr: none). The caller keeps ownership and must call
  /// Use(nullptr) before the store dies.
  static void Use(PersistentStore* store) { Current() = store; }
  /// The game's store; StorageError when the host opened none.
  static PersistentStore& Store() {
    if (!Current()) throw StorageError("No persistent store is open (the host opens one with Prefs::Use)");
    return *Current();
  }
  static bool IsOpen() { return Current() != nullptr; }

 private:
  static PersistentStore*& Current() {
    static PersistentStore* store = nullptr;
    return store;
  }
};

}  // namespace engine
