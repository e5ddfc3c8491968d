/*
 * Supplies the game's random draws from one lazily created generator, unless an override source is
 * set. Both Range methods draw through Below, which may call Next several times, so the draws
 * consumed by one call are not fixed. Reseeding touches only the default generator and leaves an
 * override in place.
 */
#include "engine/core/Random.h"

#include <utility>

namespace engine {
namespace {

// xoshiro256**: small, fast and well distributed; seeded through splitmix64.
class DefaultSource final : public RandomSource {
 public:
  explicit DefaultSource(std::uint64_t seed) { Reseed(seed); }

  void Reseed(std::uint64_t seed) {
    for (auto& word : s_) {
      // The step makes the four mixed words differ, so even seed 0 cannot give the all-zero state,
      // from which xoshiro never escapes.
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = z ^ (z >> 31);
    }
  }

  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }

  // Unbiased integer in [0, bound) by rejection.
  std::uint64_t Below(std::uint64_t bound) {
    // The largest multiple of bound that fits; draws from there up are repeated. With a maximum of
    // 15 and bound 6, limit is 12, so each remainder comes from exactly two draws. Bound must not
    // be 0.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t x;
    do x = Next(); while (x >= limit);
    return x % bound;
  }

  float Range(float min, float max) override {
    if (min > max) std::swap(min, max);
    // 2^24 + 1 equally likely steps so both ends can come out exactly.
    constexpr std::uint64_t kSteps = 1u << 24;
    // 2^24 converts to float exactly, so the top draw gives t = 1 and draw 0 gives t = 0.
    const float t = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
    const float value = min + (max - min) * t;
    return value > max ? max : value;
  }

  int Range(int min, int maxExclusive) override {
    if (maxExclusive <= min) return min;
    // Widened first because INT_MAX - INT_MIN overflows int; here it gives 2^32 - 1.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(Below(span)));
  }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4]{};
};

DefaultSource& Default() {
  static DefaultSource source(0);
  return source;
}
RandomSource* g_override = nullptr;

}  // namespace

void Random::Seed(std::uint64_t seed) { Default().Reseed(seed); }
void Random::SetSource(RandomSource* source) { g_override = source; }
RandomSource& Random::Source() { return g_override ? *g_override : static_cast<RandomSource&>(Default()); }

}  // namespace engine
