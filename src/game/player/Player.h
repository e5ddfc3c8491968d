#pragma once
// Player: the character's stack of carried items, sized from the carrying-capacity level (before
// the first frame and at every write of that level), and the carried count shown on the animator
// every frame. The class-wide carry and pick times come from PlayerTiming.
#include "engine/scene/Scene.h"
#include "game/items/Bag.h"
#include "game/player/PlayerMove.h"
#include "game/player/PlayerTiming.h"

class Player final : public engine::Component, public PlayerTiming {
 public:
  /// The character's stack of carried items.
  engine::Ref<Bag> bag;

  template <class V>
  void Fields(V& v) {
    v("bag", bag);
    v("playerMove", playerMove);
  }

  void OnStart() override;
  void OnFrame() override;

 private:
  /// Ignores the level handed in and re-reads the capacity through the tuning formulas.
  void OnLevelChanged(int level);
  engine::Ref<PlayerMove> playerMove;
};
