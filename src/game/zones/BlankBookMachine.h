#pragma once
// BlankBookMachine: the level hook of the blank-book pile. Before its first frame, and at every
// write of "CreateSpeedLevel" afterwards (also of an unchanged value), it sets the pile's
// production period and capacity from the tuning formulas, redraws the pile's slot turns and logs
// "<period> <size>" (e.g. "1.25 6"). The pile's running countdown is not reset, so a new period
// takes effect once the current countdown has run out; the items on the pile stay.
//
// Scene data: machine (required: the ProductZone that makes blank books).
#include "engine/scene/Scene.h"
#include "game/zones/ProductZone.h"

class BlankBookMachine final : public engine::Component {
 public:
  template <class V>
  void Fields(V& v) {
    v("machine", machine);
  }

  /// Listens for later writes (the listener does nothing once this hook is destroyed), then
  /// applies the current level; a level that fails to apply leaves the listener in place.
  void OnStart() override;

 private:
  /// Ignores `level` and re-reads the values through the tuning formulas.
  void OnLevelChanged(int level);

  engine::Ref<ProductZone> machine;
};
