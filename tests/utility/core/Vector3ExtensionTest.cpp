/*
 * Tests the vector helpers for selecting, randomising, scaling, dividing and clamping components.
 * Results that need exact floats are compared component by component, because the engine's vector
 * equality is approximate. Random draws come from ScriptedRandom where bounds and order matter,
 * and from the seeded default source where staying in range is enough.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "utility/Vector3Extension.h"
#include "utility/core/ScriptedRandom.h"

namespace {

namespace V = Vellicor::Vector3Extension;
using engine::Vector2;
using engine::Vector3;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Bit-exact where the engine's own == is approximate; NaN equals NaN here.
void ExpectSame(float actual, float expected, const char* what) {
  // NaN is unequal to itself, so an equality check could not confirm it.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
  } else {
    EXPECT_EQ(actual, expected) << what;
  }
}

TEST(Vector3ExtensionSelect, KeepsChosenComponentsAndZeroesTheRest) {
  const Vector3 v{1, 2, 3};
  EXPECT_EQ(V::Select(v, false, true, false), Vector3(0, 2, 0));
  EXPECT_EQ(V::Select(v, true, false, true), Vector3(1, 0, 3));
  EXPECT_EQ(V::Select(v, false, false, false), Vector3(0, 0, 0));
  EXPECT_EQ(V::Select(v, true, true, true), v);
}

TEST(Vector3ExtensionRandom, DrawsEachComponentBetweenZeroAndItselfInOrderXYZ) {
  ScriptedRandom random;
  random.QueueFloat(1.5f);
  random.QueueFloat(-0.25f);
  random.QueueFloat(0.0f);
  const Vector3 result = V::Random({2, -1, 0});
  // For a negative component the bounds are swapped so that the lower one comes first: -1 asks for
  // -1 to 0. A zero component still uses up a draw, so a vector takes three draws whatever its
  // values.
  const std::vector<std::pair<float, float>> expected{{0, 2}, {-1, 0}, {0, 0}};
  EXPECT_EQ(random.floatCalls, expected);
  EXPECT_EQ(result.x, 1.5f);
  EXPECT_EQ(result.y, -0.25f);
  EXPECT_EQ(result.z, 0.0f);
}

TEST(Vector3ExtensionRandom, DefaultSourceStaysWithinEachComponentsRange) {
  engine::Random::Seed(3);
  for (int i = 0; i < 200; ++i) {
    const Vector3 r = V::Random({2, -1, 0});
    ASSERT_TRUE(r.x >= 0 && r.x <= 2) << r;
    ASSERT_TRUE(r.y >= -1 && r.y <= 0) << r;
    ASSERT_EQ(r.z, 0.0f) << r;
  }
}

TEST(Vector3ExtensionMultiply, ScalesEachComponent) {
  const Vector2 r = V::Multiply({3, -2}, 2, 0.5f);
  EXPECT_EQ(r.x, 6.0f);
  EXPECT_EQ(r.y, -1.0f);
}

TEST(Vector3ExtensionDiv, MultipliesBySinglePrecisionReciprocals) {
  struct Case {
    Vector2 vec;
    float x, y;
    float expectedX, expectedY;
  };
  // Dividing by 0 turns the reciprocal into infinity: 1 times it is infinity, while 0 times it is
  // NaN. In the ordinary case 8 by 4 becomes 8 * 0.25 = 2.
  const Case cases[] = {
      {{1, 8}, 0, 4, kInf, 2},
      {{-1, 0}, 0, 0, -kInf, kNaN},
      // 5 * (1/3) rounds differently from 5 / 3: the reciprocal is taken first.
      {{5, 7}, 3, 3, 5.0f * (1.0f / 3.0f), 7.0f * (1.0f / 3.0f)},
  };
  for (const Case& c : cases) {
    const Vector2 r = V::Div(c.vec, c.x, c.y);
    ExpectSame(r.x, c.expectedX, "x");
    ExpectSame(r.y, c.expectedY, "y");
  }
  // Volatile keeps the compiler from folding the division, so it is carried out at run time.
  volatile float three = 3;
  EXPECT_NE(V::Div({5, 7}, 3, 3).x, 5.0f / three) << "a plain division would be a different float";
}

TEST(Vector3ExtensionMinMax, RaisesToMinimumThenLowersToMaximum) {
  struct Case {
    float value, min, max, expected;
  };
  // With crossed bounds 3 and 1, the value 0 is raised to 3 and then lowered to 1. NaN fails both
  // comparisons and so passes through unchanged.
  const Case cases[] = {
      {5, 0, 1, 1},       {-5, 0, 1, 0}, {0.5f, 0, 1, 0.5f},
      {0, 3, 1, 1},       {2, 3, 1, 1},  {5, 3, 1, 1},  // crossed bounds: the maximum wins
      {kNaN, 0, 1, kNaN},
  };
  for (const Case& c : cases) {
    const Vector2 flat = V::MinMax({c.value, c.value}, c.min, c.max, c.min, c.max);
    ExpectSame(flat.x, c.expected, "2D x");
    ExpectSame(flat.y, c.expected, "2D y");
    const Vector3 deep = V::MinMax({c.value, c.value, c.value}, c.min, c.max, c.min, c.max, c.min, c.max);
    ExpectSame(deep.x, c.expected, "3D x");
    ExpectSame(deep.y, c.expected, "3D y");
    ExpectSame(deep.z, c.expected, "3D z");
  }
  // One component is too high and the other too low, so they have to be clamped independently.
  const Vector2 mixed = V::MinMax({5, -5}, 0, 1, 0, 1);
  EXPECT_EQ(mixed.x, 1.0f);
  EXPECT_EQ(mixed.y, 0.0f);
  // Different maxima per axis reveal bounds applied to the wrong component, which the equal bounds
  // in the table cannot show.
  const Vector3 perAxis = V::MinMax({5, 5, 5}, 0, 1, 0, 2, 0, 3);
  EXPECT_EQ(perAxis.x, 1.0f);
  EXPECT_EQ(perAxis.y, 2.0f);
  EXPECT_EQ(perAxis.z, 3.0f);
}

}  // namespace
