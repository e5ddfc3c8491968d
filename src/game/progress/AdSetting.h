#pragma once
// AdSetting: an optional start-up preset for recording adverts. When the scene holds one, every
// start begins advanced: 1000 more money (with its icon train), the three upgrade levels set to
// 10, 10 and 20, the tutorial marked finished, the pick and carry times of its fields, and one
// production machine's speed multiplier. Creation order -100: after GameSystem, before the
// purchase areas and every other class. Nothing after its creation.
#include "engine/scene/Scene.h"

class AdSetting final : public engine::Component {
 public:
  int ExecutionOrder() const override { return -100; }

  template <class V>
  void Fields(V& v) {
    v("pick", pick);
    v("carry", carry);
    v("timeMult", timeMult);
  }

  void OnCreate() override;

 private:
  float pick = 0.05f;     ///< becomes Player::PickTimeSec
  float carry = 0.1f;     ///< becomes Player::TimeToCarry
  float timeMult = 10.0f; ///< becomes the first production machine's TimeMultiply
};
