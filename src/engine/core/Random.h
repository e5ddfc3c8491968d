#pragma once
// The one shared random source of the game. Deterministic for a given seed; tests can put a
// scripted source in its place to choose the draws an algorithm sees.
#include <cstdint>

namespace engine {

/// A source of draws. The default one is a seeded xoshiro256** generator.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  /// Uniform float in [min, max], both ends included (min > max is swapped).
  virtual float Range(float min, float max) = 0;
  /// Uniform integer in [min, maxExclusive); returns min when the range is empty.
  virtual int Range(int min, int maxExclusive) = 0;
};

class Random {
 public:
  /// Reseeds the shared default generator (the process starts with seed 0).
  static void Seed(std::uint64_t seed);
  static float Range(float min, float max) { return Source().Range(min, max); }
  static int Range(int min, int maxExclusive) { return Source().Range(min, maxExclusive); }
  /// Puts `source` in place of the default generator until it is reset with nullptr.
  /// The caller keeps ownership and must reset before `source` dies.
  static void SetSource(RandomSource* source);
  static RandomSource& Source();
};

}  // namespace engine
