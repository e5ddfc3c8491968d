#pragma once
// A fresh scene per test, stepped frame by frame with a fixed delta.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

namespace testing_support {

class SceneTest : public ::testing::Test {
 protected:
  engine::Scene scene;
  /// Runs `n` frames of `delta` microseconds of real time each.
  void Frames(int n, engine::Micros delta = engine::Scene::kHeadlessFrameDelta) {
    for (int i = 0; i < n; ++i) scene.Step(delta);
  }
  /// Runs frames of `delta` until at least `seconds` of real time have passed.
  void Seconds(double seconds, engine::Micros delta = engine::Scene::kHeadlessFrameDelta) {
    const engine::Micros total = engine::SecondsToMicros(seconds);
    for (engine::Micros t = 0; t < total; t += delta) scene.Step(delta);
  }
};

}  // namespace testing_support

using testing_support::SceneTest;
