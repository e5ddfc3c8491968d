/*
 * Hands out queued values first in, first out, from separate queues for floats and integers. Both
 * Range overloads log their bounds before looking at the queue, so an unexpected draw is recorded
 * as well as reported. Values are returned without being checked against the bounds, which lets a
 * test feed in a draw beyond them.
 */
#pragma once
// A random source whose draws the test chooses, and which records what was asked of it.
// Installed for the lifetime of the object.
#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

class ScriptedRandom final : public engine::RandomSource {
 public:
  ScriptedRandom() { engine::Random::SetSource(this); }
  // Resets the source rather than restoring an earlier one, so two instances must not overlap in
  // lifetime.
  ~ScriptedRandom() override { engine::Random::SetSource(nullptr); }
  // A copy going out of scope would uninstall the source while the original is still in use.
  ScriptedRandom(const ScriptedRandom&) = delete;
  ScriptedRandom& operator=(const ScriptedRandom&) = delete;

  void QueueFloat(float value) { floats_.push_back(value); }
  void QueueInt(int value) { ints_.push_back(value); }

  float Range(float min, float max) override {
    floatCalls.emplace_back(min, max);
    if (floats_.empty()) {
      // Marks the test as failed but does not stop it, so a value still has to be returned.
      ADD_FAILURE() << "unexpected float draw Range(" << min << ", " << max << ")";
      return min;
    }
    const float value = floats_.front();
    floats_.pop_front();
    return value;
  }
  int Range(int min, int maxExclusive) override {
    intCalls.emplace_back(min, maxExclusive);
    if (ints_.empty()) {
      ADD_FAILURE() << "unexpected integer draw Range(" << min << ", " << maxExclusive << ")";
      return min;
    }
    const int value = ints_.front();
    ints_.pop_front();
    return value;
  }

  std::vector<std::pair<float, float>> floatCalls;
  std::vector<std::pair<int, int>> intCalls;

 private:
  std::deque<float> floats_;
  std::deque<int> ints_;
};
