// Narrow-phase overlap tests: a table of overlapping and separated cases for every pair of
// kinds, run through the world in both roles, and random cross-checks against slower references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "engine/physics/CollisionWorld.h"
#include "engine/physics/detail/Overlap.h"

namespace engine {
namespace {

// A capsule's length runs along its local Y axis, so a quarter turn about Z lays it along X and
// one about X lays it along Z.
const Quaternion kUpright = Quaternion::Identity();
const Quaternion kAlongX = Quaternion::Euler(0, 0, 90);
const Quaternion kAlongZ = Quaternion::Euler(90, 0, 0);
const Quaternion kTurned45 = Quaternion::Euler(0, 45, 0);

// Half extents of 1, so the box spans -1 to 1 and its faces are 2 m apart.
BoxShape UnitBox(Quaternion rotation = kUpright) { return {{0, 0, 0}, {1, 1, 1}, rotation}; }
BoxShape UnitBoxAt(Vector3 at, Quaternion rotation = kUpright) { return {at, {1, 1, 1}, rotation}; }

struct OverlapCase {
  const char* name;
  CollisionShape a, b;
  bool overlap;
};

const OverlapCase kCases[] = {
    {"spheres closer than their radii", SphereShape{{0, 0, 0}, 0.5f}, SphereShape{{0.9f, 0, 0}, 0.5f}, true},
    {"spheres touching", SphereShape{{0, 0, 0}, 0.5f}, SphereShape{{1, 0, 0}, 0.5f}, true},
    {"spheres apart", SphereShape{{0, 0, 0}, 0.5f}, SphereShape{{1.01f, 0, 0}, 0.5f}, false},

    {"sphere inside a box", UnitBox(), SphereShape{{0.2f, 0.3f, 0}, 0.1f}, true},
    {"sphere touching a box face", UnitBox(), SphereShape{{1.5f, 0, 0}, 0.5f}, true},
    {"sphere short of a box corner", UnitBox(), SphereShape{{1.5f, 1.5f, 0}, 0.6f}, false},
    {"sphere reaching a box corner", UnitBox(), SphereShape{{1.5f, 1.5f, 0}, 0.75f}, true},
    {"sphere beside an upright box", UnitBox(), SphereShape{{1.3f, 0, 0}, 0.1f}, false},
    {"sphere met by a box turned 45 degrees", UnitBox(kTurned45), SphereShape{{1.3f, 0, 0}, 0.1f}, true},

    {"boxes overlapping", UnitBox(), UnitBoxAt({1.5f, 0.5f, 0}), true},
    {"boxes touching faces", UnitBox(), UnitBoxAt({2, 0, 0}), true},
    {"boxes apart", UnitBox(), UnitBoxAt({2.01f, 0, 0}), false},
    {"box turned 45 degrees reaching a face", UnitBox(), UnitBoxAt({2.3f, 0, 0}, kTurned45), true},
    {"box turned 45 degrees short of a face", UnitBox(), UnitBoxAt({2.5f, 0, 0}, kTurned45), false},
    {"long box turned 90 degrees short of a face", UnitBox(), BoxShape{{2.4f, 0, 0}, {2, 0.5f, 0.5f}, Quaternion::Euler(0, 90, 0)}, false},
    {"long box turned 90 degrees reaching a face", UnitBox(), BoxShape{{1.4f, 0, 0}, {2, 0.5f, 0.5f}, Quaternion::Euler(0, 90, 0)}, true},
    {"long box lying in a zone", BoxShape{{0, 0, 0}, {3, 1, 3}, Quaternion::Identity()}, BoxShape{{1, 0, 1}, {1, 0.1f, 0.2f}, kTurned45}, true},
    // Every face axis overlaps here: only an edge-cross-edge axis separates them.
    {"tilted box with an edge gap", UnitBox(), UnitBoxAt({2.1f, 2.1f, 0}, Quaternion::Euler(45, 45, 0)), false},
    {"tilted box with edges crossing", UnitBox(), UnitBoxAt({1.9f, 1.9f, 0}, Quaternion::Euler(45, 45, 0)), true},

    {"capsule touching a box face", UnitBox(), CapsuleShape{{1.5f, 0, 0}, 0.5f, 2, kUpright}, true},
    {"capsule beside a box", UnitBox(), CapsuleShape{{1.6f, 0, 0}, 0.5f, 2, kUpright}, false},
    {"lying capsule over a box edge", UnitBox(), CapsuleShape{{1.3f, 1.3f, 0}, 0.5f, 6, kAlongZ}, true},
    {"lying capsule clear of a box edge", UnitBox(), CapsuleShape{{1.4f, 1.4f, 0}, 0.5f, 6, kAlongZ}, false},
    {"capsule standing on a box", UnitBox(), CapsuleShape{{0, 2, 0}, 0.5f, 2, kUpright}, true},
    {"capsule above a box", UnitBox(), CapsuleShape{{0, 2.5f, 0}, 0.5f, 2, kUpright}, false},
    {"thin capsule through a box", UnitBox(), CapsuleShape{{0, 0, 0}, 0.01f, 10, kAlongX}, true},
    {"capsule met by a box turned 45 degrees", UnitBox(kTurned45), CapsuleShape{{1.8f, 0, 0}, 0.5f, 2, kUpright}, true},
    {"capsule beside a box turned 45 degrees", UnitBox(kTurned45), CapsuleShape{{2, 0, 0}, 0.5f, 2, kUpright}, false},

    {"sphere touching a capsule's side", CapsuleShape{{0, 0, 0}, 0.5f, 3, kUpright}, SphereShape{{0.75f, 0.5f, 0}, 0.25f}, true},
    {"sphere beside a capsule's side", CapsuleShape{{0, 0, 0}, 0.5f, 3, kUpright}, SphereShape{{0.8f, 0.5f, 0}, 0.25f}, false},
    {"sphere touching a capsule's cap", CapsuleShape{{0, 0, 0}, 0.5f, 3, kUpright}, SphereShape{{0, 2, 0}, 0.5f}, true},
    {"sphere above a capsule's cap", CapsuleShape{{0, 0, 0}, 0.5f, 3, kUpright}, SphereShape{{0, 2.1f, 0}, 0.5f}, false},
    {"short capsule is a sphere, touching", CapsuleShape{{0, 0, 0}, 0.5f, 0.2f, kUpright}, SphereShape{{0, 0.99f, 0}, 0.5f}, true},
    {"short capsule is a sphere, apart", CapsuleShape{{0, 0, 0}, 0.5f, 0.2f, kUpright}, SphereShape{{0, 1.01f, 0}, 0.5f}, false},

    {"upright capsules touching", CapsuleShape{{0, 0, 0}, 0.5f, 2, kUpright}, CapsuleShape{{1, 0, 0}, 0.5f, 2, kUpright}, true},
    {"upright capsules apart", CapsuleShape{{0, 0, 0}, 0.5f, 2, kUpright}, CapsuleShape{{1.01f, 0, 0}, 0.5f, 2, kUpright}, false},
    {"crossing capsules overlapping", CapsuleShape{{0, 0, 0}, 0.5f, 4, kAlongX}, CapsuleShape{{0, 0.9f, 0}, 0.5f, 4, kAlongZ}, true},
    {"crossing capsules apart", CapsuleShape{{0, 0, 0}, 0.5f, 4, kAlongX}, CapsuleShape{{0, 1.1f, 0}, 0.5f, 4, kAlongZ}, false},
    {"capsules end to end touching", CapsuleShape{{0, 0, 0}, 0.5f, 2, kUpright}, CapsuleShape{{0, 2, 0}, 0.5f, 2, kUpright}, true},
    {"capsules end to end apart", CapsuleShape{{0, 0, 0}, 0.5f, 2, kUpright}, CapsuleShape{{0, 2.05f, 0}, 0.5f, 2, kUpright}, false},
};

class NarrowPhase : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(NarrowPhase, TriggerSeesTheOtherShapeOnlyWhenTheyOverlapInEitherRole) {
  const OverlapCase& c = GetParam();
  // Exactly one shape is the trigger in each pass, so an overlap gives one event, not two. The
  // world is new each time, which makes the overlap count as an entry again.
  for (const bool aIsTrigger : {true, false}) {
    CollisionWorld world;
    world.Add(c.a, aIsTrigger);
    world.Add(c.b, !aIsTrigger);
    int entered = 0;
    world.Step([&](const TriggerEvent&) { ++entered; });
    EXPECT_EQ(entered, c.overlap ? 1 : 0) << (aIsTrigger ? "first" : "second") << " shape as the trigger";
  }
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// two case names must not differ in punctuation alone. "sphere touching a capsule's side" becomes
// sphere_touching_a_capsule_s_side.
INSTANTIATE_TEST_SUITE_P(AllKindPairs, NarrowPhase, ::testing::ValuesIn(kCases), [](const auto& param) {
  std::string name = param.param.name;
  // The cast matters because isalnum is undefined for negative char values.
  std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
});

// --- cross-checks against slow references -------------------------------------------------

// Minimum of a convex function on [0, 1] by golden-section search.
float MinimumOnUnit(const std::function<float(float)>& f) {
  constexpr float kRatio = 0.6180339887f;
  float lo = 0, hi = 1;
  // Each pass keeps 0.618 of the interval, so 40 passes shrink it to about 4e-9, below float
  // precision near 1.
  for (int i = 0; i < 40; ++i) {
    const float m1 = hi - kRatio * (hi - lo), m2 = lo + kRatio * (hi - lo);
    // For a convex function the dropped end cannot hold the only minimum. On a tie, a minimum lies
    // between the two probes, which either choice keeps.
    if (f(m1) < f(m2)) hi = m2;
    else lo = m1;
  }
  // The search only closes in on an end without landing on it, so 0 and 1 are tested too, for when
  // the nearest point is the end of a segment.
  return std::min({f(0), f(1), f((lo + hi) / 2)});
}

float DistancePointBox(Vector3 p, const detail::PosedShape& box) {
  float sum = 0;
  const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
  for (int i = 0; i < 3; ++i) {
    const float local = Vector3::Dot(p - box.center, box.axis[i]);
    const float excess = std::max(0.0f, std::fabs(local) - half[i]);
    sum += excess * excess;
  }
  return std::sqrt(sum);
}

class RandomShapes : public ::testing::Test {
 protected:
  Vector3 Point(float spread) { return {Uniform(-spread, spread), Uniform(-spread, spread), Uniform(-spread, spread)}; }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  detail::PosedShape Box(float spread) {
    return detail::Pose(ValidatedShape(BoxShape{Point(spread), {Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f)},
                                                Quaternion::Euler(Uniform(0, 360), Uniform(0, 360), Uniform(0, 360))}));
  }

 private:
  // Each test gets a new fixture and so starts from the same seed. The engine's sequence is
  // standard but the distribution's results are not, so "case 12" may be another shape under a
  // different standard library.
  std::mt19937 random_{2024};
};

TEST_F(RandomShapes, PosedAxesAreTheLocalAxesTurnedByTheRotation) {
  for (int n = 0; n < 200; ++n) {
    const Quaternion q = Quaternion::Euler(Uniform(0, 360), Uniform(0, 360), Uniform(0, 360));
    const detail::PosedShape box = detail::Pose(ValidatedShape(BoxShape{{0, 0, 0}, {1, 1, 1}, q}));
    // The order right, up, forward must match half extents x, y, z, since DistancePointBox pairs
    // them by index.
    EXPECT_EQ(box.axis[0], q * Vector3::Right());
    EXPECT_EQ(box.axis[1], q * Vector3::Up());
    EXPECT_EQ(box.axis[2], q * Vector3::Forward());
  }
}

TEST_F(RandomShapes, SegmentToBoxDistanceMatchesASearchAlongTheSegment) {
  for (int n = 0; n < 3000; ++n) {
    // Every fourth box flat, where both faces of an axis coincide.
    detail::PosedShape box = Box(0.5f);
    if (n % 4 == 0) box.halfExtents.y = 0;
    const Vector3 a = Point(3), b = Point(3);
    // The distance from a point moving along a line to a convex box is convex in s, so the search
    // cannot settle in a false minimum.
    const float expected = MinimumOnUnit([&](float s) { return DistancePointBox(a + (b - a) * s, box); });
    ASSERT_NEAR(std::sqrt(detail::SqrDistanceSegmentBox(a, b, box)), expected, 1e-4f) << "case " << n;
  }
}

TEST_F(RandomShapes, SegmentToSegmentDistanceMatchesANestedSearchAlsoWhenNearlyParallel) {
  for (int n = 0; n < 600; ++n) {
    const Vector3 p1 = Point(2), q1 = Point(2);
    // Every other case nearly parallel to the first segment, where the plain formula cancels.
    const Vector3 p2 = n % 2 ? p1 + Point(1) : Point(2);
    // The scale runs from -1.5 to 1.5, so odd cases also cover opposite directions and very short
    // segments; the 1e-3 offset keeps them from being exactly parallel.
    const Vector3 q2 = n % 2 ? p2 + (q1 - p1) * Uniform(-1.5f, 1.5f) + Point(1e-3f) : Point(2);
    // The inner search finds the closest point on the second segment for a fixed point on the
    // first, and that distance is still convex in s. One search makes 83 calls, so nesting costs
    // about 6900 distances per case.
    const float expected = MinimumOnUnit([&](float s) {
      const Vector3 on1 = p1 + (q1 - p1) * s;
      return MinimumOnUnit([&](float t) { return Vector3::Distance(on1, p2 + (q2 - p2) * t); });
    });
    ASSERT_NEAR(std::sqrt(detail::SqrDistanceSegmentSegment(p1, q1, p2, q2)), expected, 1e-4f) << "case " << n;
  }
}

// Two boxes meet exactly when an edge of one meets the other (a face crossing a face crosses
// an edge; a box inside the other has its edges inside too), which the segment test decides.
TEST_F(RandomShapes, BoxBoxSeparatingAxesAgreeWithTheEdgeCrossingCheck) {
  auto edgeMeets = [](const detail::PosedShape& from, const detail::PosedShape& box) {
    const float half[3] = {from.halfExtents.x, from.halfExtents.y, from.halfExtents.z};
    for (int axis = 0; axis < 3; ++axis) {
      // The other two axes, wrapping round: for axis 1 they are 2 and 0. Together they place the
      // four edges parallel to `axis`.
      const int j = (axis + 1) % 3, k = (axis + 2) % 3;
      for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of `corner` picks the side along j and bit 1 the side along k, so corner 2 is the
        // edge at -j, +k.
        const Vector3 mid = from.center + from.axis[j] * (corner & 1 ? half[j] : -half[j]) +
                            from.axis[k] * (corner & 2 ? half[k] : -half[k]);
        const Vector3 along = from.axis[axis] * half[axis];
        // The exact comparison relies on the segment test returning a true zero, not a small
        // remainder, when the edge meets the box.
        if (detail::SqrDistanceSegmentBox(mid - along, mid + along, box) == 0) return true;
      }
    }
    return false;
  };
  int overlapping = 0;
  for (int n = 0; n < 5000; ++n) {
    const detail::PosedShape a = Box(0), b = Box(2.5f);
    // Both directions are needed: when a small box lies wholly inside a large one, only the small
    // box's edges meet the other.
    const bool expected = edgeMeets(a, b) || edgeMeets(b, a);
    overlapping += expected;
    ASSERT_EQ(detail::ShapesOverlap(a, b), expected) << "case " << n;
  }
  // Without this floor of 500 in 5000, the loop could pass while hardly ever testing an overlap.
  EXPECT_GT(overlapping, 500) << "the random cases should cover both outcomes";
}

}  // namespace
}  // namespace engine
