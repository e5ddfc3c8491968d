#pragma once
// BookPrinter: the level hook of the printer. Before its first frame, and at every write of
// "PrinterSpeedLevel" afterwards (also of an unchanged value, which rescales the times by the same
// multiplier again), it sets the machine's TimeMultiply from the tuning formulas and logs
// "PrintSpeed". A wait or path step already running keeps its length.
//
// Scene data: machine (required: the printer's ProductMachine).
#include "engine/scene/Scene.h"
#include "game/zones/ProductMachine.h"

class BookPrinter final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("machine", machine);
  }

  /// Listens for later writes (the listener does nothing once this hook is destroyed), then
  /// applies the current level; a level that fails to apply leaves the listener in place.
  void OnStart() override;

 private:
  /// Ignores `level` and re-reads the multiplier through the tuning formulas.
  void OnLevelChanged(int level);

  engine::Ref<ProductMachine> machine;
};
