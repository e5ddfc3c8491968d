/*
 * Checks vector equality, the rotation conventions and the replaceable random source. Rotations
 * are judged mainly by what they do to a direction or by the angle between them, which leaves room
 * for rounding. The random test swaps the process-wide source and puts it back before it ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Vector3, EqualityIsApproximate) {
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.001f));
}

TEST(Quaternion, EulerRoundTripsAndAppliesZThenXThenY) {
  const Vector3 angles[] = {{0, 90, 0}, {30, 45, 10}, {10, 200, 300}, {0, 0, 0}};
  for (Vector3 a : angles) {
    const Quaternion q = Quaternion::Euler(a);
    // Compares rotations instead of angles, since different Euler triples can describe the same
    // rotation.
    EXPECT_EQ(Quaternion::Euler(q.EulerAngles()), q) << a;
  }
  // Yaw of 90 degrees turns forward (+Z) to the right (+X).
  EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right());
  // Z is applied before X: (90, 0, 90) sends +X to -Z... check against the composition.
  const Quaternion composed = Quaternion::Euler(0, 0, 0) * Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 0, 90);
  EXPECT_EQ(Quaternion::Euler(90, 0, 90), composed);
  // Angles are read back as positive values, so a yaw of -90 comes out as 270.
  EXPECT_NEAR(Quaternion::Euler(0, -90, 0).EulerAngles().y, 270.0f, 1e-3f);
}

TEST(Quaternion, LookRotationFacesTheDirectionWithWorldUp) {
  const Quaternion q = Quaternion::LookRotation({1, 0, 1});
  EXPECT_EQ(q * Vector3::Forward(), Vector3(1, 0, 1).Normalized());
  EXPECT_NEAR((q * Vector3::Up()).y, 1.0f, 1e-5f);
  // A zero vector has no direction to face, and the result falls back to no rotation.
  EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity());
}

TEST(Quaternion, SlerpTakesTheShortWayAndAQuarter) {
  const Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 80, 0);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.25f)), 20.0f, 1e-2f);
  const Quaternion far = Quaternion::Euler(0, 350, 0);
  // A yaw of 350 is only 10 degrees away the other way round, so halfway is 5; the long way would
  // give 175.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, far, 0.5f)), 5.0f, 1e-2f);
}

// Gives predictable draws: the low end for floats and the highest permitted value for integers, so
// Range(0, 10) yields 9.
class ScriptedSource : public RandomSource {
 public:
  float Range(float min, float) override { return min; }
  int Range(int, int maxExclusive) override { return maxExclusive - 1; }
};

TEST(Random, RangesKeepTheirEndsAndScriptsReplaceTheSource) {
  Random::Seed(42);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    // The upper integer bound is exclusive, and drawing 0 at least once shows that the lower one
    // is included.
    sawLow |= v == 0;
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow);
  // An empty integer range returns its lower bound instead of failing.
  EXPECT_EQ(Random::Range(5, 5), 5);
  ScriptedSource scripted;
  Random::SetSource(&scripted);
  EXPECT_EQ(Random::Range(0, 10), 9);
  EXPECT_EQ(Random::Range(2.0f, 4.0f), 2.0f);
  // The scripted source is a local, so it must be taken out before the test returns, or later
  // draws would use a dangling pointer.
  Random::SetSource(nullptr);
  Random::Seed(7);
  const int first = Random::Range(0, 1000000);
  Random::Seed(7);
  EXPECT_EQ(Random::Range(0, 1000000), first);
}
