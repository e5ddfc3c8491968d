// CollisionWorld::Raycast: the nearest hit, triggers only when asked, the distance limit, and
// exact entry points and normals on every kind of shape.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/core/Errors.h"
#include "engine/physics/CollisionWorld.h"

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
const float kRoot2 = std::sqrt(2.0f);

// Each component is compared on its own with a tolerance of 1e-4, and the label tells a wrong
// point from a wrong normal in the failure text.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// One row holds the ray and the hit it must give. The directions in the table have unit length,
// which is what lets the test compute the entry point as origin + direction * distance.
struct RayCase {
  const char* name;
  CollisionShape shape;
  Vector3 origin, direction;
  float distance;
  Vector3 normal;
};

// Turned box: its near faces satisfy |x| + |z - 5| = √2, so at x = 0.5 the ray enters at z = 5 -
// (√2 - 0.5) = 5.5 - √2. Capsule of radius 0.5 and height 3: the height includes the caps, so the
// inner segment reaches 3/2 - 0.5 = 1 each way. A ray at y = 1.2 is then 0.2 above the cap's
// centre, enters √(0.25 - 0.04) = √0.21 before z = 5, and has a normal with y = 0.2 / 0.5 = 0.4.
// With height 1 and radius 1 no segment remains, which leaves a sphere.
const RayCase kRayCases[] = {
    {"sphere front", SphereShape{{0, 0, 5}, 1}, {0, 0, 0}, {0, 0, 1}, 4, {0, 0, -1}},
    {"box face from below", BoxShape{{0, 5, 0}, {1, 2, 1}, Quaternion::Identity()}, {0.5f, 0, 0.5f}, {0, 1, 0}, 3, {0, -1, 0}},
    {"box turned 45 degrees", BoxShape{{0, 0, 5}, {1, 1, 1}, Quaternion::Euler(0, 45, 0)}, {0.5f, 0, 0}, {0, 0, 1},
     5.5f - kRoot2, {1 / kRoot2, 0, -1 / kRoot2}},
    {"capsule side", CapsuleShape{{0, 0, 5}, 0.5f, 3, Quaternion::Identity()}, {0, 0, 0}, {0, 0, 1}, 4.5f, {0, 0, -1}},
    {"capsule cap edge", CapsuleShape{{0, 0, 5}, 0.5f, 3, Quaternion::Identity()}, {0, 1.2f, 0}, {0, 0, 1},
     5 - std::sqrt(0.21f), {0, 0.4f, -std::sqrt(0.21f) / 0.5f}},
    {"capsule cap top", CapsuleShape{{0, 0, 5}, 0.5f, 3, Quaternion::Identity()}, {0, 10, 5}, {0, -1, 0}, 8.5f, {0, 1, 0}},
    {"lying capsule side", CapsuleShape{{0, 0, 5}, 0.5f, 3, Quaternion::Euler(0, 0, 90)}, {0.7f, 10, 5}, {0, -1, 0}, 9.5f,
     {0, 1, 0}},
    {"short capsule is a sphere", CapsuleShape{{0, 0, 5}, 1, 1, Quaternion::Identity()}, {0, 0, 0}, {0, 0, 1}, 4, {0, 0, -1}},
};

class RayAgainstShape : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayAgainstShape, HitsAtTheEntryPointWithTheOutwardNormal) {
  const RayCase& c = GetParam();
  CollisionWorld world;
  const ColliderId id = world.Add(c.shape, false);
  const auto hit = world.Raycast(c.origin, c.direction, 100);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, id);
  EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
  ExpectNear(hit->point, c.origin + c.direction * c.distance, "point");
  ExpectNear(hit->normal, c.normal, "normal");
  // The table's origins lie outside their shapes, so the reversed ray has nothing ahead of it.
  EXPECT_FALSE(world.Raycast(c.origin, -c.direction, 100)) << "pointing away";
  // The shift goes along both x and z so that one offset clears the shape for rays along z as well
  // as for rays along y.
  EXPECT_FALSE(world.Raycast(c.origin + Vector3{3, 0, 3}, c.direction, 100)) << "aimed past";
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "sphere front"
// becomes sphere_front. Two rows whose names differ only in punctuation would end up with the same
// name, which GoogleTest rejects.
INSTANTIATE_TEST_SUITE_P(EveryKind, RayAgainstShape, ::testing::ValuesIn(kRayCases), [](const auto& param) {
  std::string name = param.param.name;
  // The cast matters because std::isalnum has undefined behaviour for a negative char.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

class Raycast : public ::testing::Test {
 protected:
  CollisionWorld world;
  const Vector3 origin{0, 0, 0};
  const Vector3 forward{0, 0, 1};
};

// Along the ray the surfaces lie at 19, 5 and 11.5 m. The nearest collider is added second, so
// returning the first or the last one added would fail.
TEST_F(Raycast, ReturnsTheNearestHitWhateverTheOrderOfAdding) {
  world.Add(SphereShape{{0, 0, 20}, 1}, false);
  const ColliderId near = world.Add(BoxShape{{0, 0, 6}, {1, 1, 1}, Quaternion::Identity()}, false);
  world.Add(CapsuleShape{{0, 0, 12}, 0.5f, 2, Quaternion::Identity()}, false);
  // An infinite limit is a valid argument, unlike the nan refused further down.
  const auto hit = world.Raycast(origin, forward, kInfinity);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, near);
  EXPECT_FLOAT_EQ(hit->distance, 5);
}

// The zone's face is at 2 m, in front of the wall's surface at 9 m, so the answer depends on the
// last argument alone.
TEST_F(Raycast, IgnoresTriggersUnlessAskedToIncludeThem) {
  const ColliderId zone = world.Add(BoxShape{{0, 0, 3}, {1, 1, 1}, Quaternion::Identity()}, true);
  const ColliderId wall = world.Add(SphereShape{{0, 0, 10}, 1}, false);
  EXPECT_EQ(world.Raycast(origin, forward, 50)->collider, wall);
  EXPECT_EQ(world.Raycast(origin, forward, 50, true)->collider, zone);
}

TEST_F(Raycast, CountsAHitAtExactlyMaxDistanceAndMissesBeyondIt) {
  world.Add(SphereShape{{0, 0, 5}, 1}, false);  // surface at 4 m
  EXPECT_TRUE(world.Raycast(origin, forward, 4));
  EXPECT_FALSE(world.Raycast(origin, forward, 3.99f));
  // A limit of zero is accepted and simply finds nothing here, since the surface is 4 m away.
  EXPECT_FALSE(world.Raycast(origin, forward, 0));
}

// Were the distance counted in lengths of the direction, the first ray would need 4000 of them and
// miss the limit of 10. The second direction has a squared length of 1e60, beyond the range of
// float, so normalizing through a plain float square would overflow.
TEST_F(Raycast, MeasuresInMetresWhateverTheDirectionsLength) {
  world.Add(SphereShape{{0, 0, 5}, 1}, false);
  EXPECT_FLOAT_EQ(world.Raycast(origin, {0, 0, 1e-3f}, 10)->distance, 4);
  EXPECT_FLOAT_EQ(world.Raycast(origin, {0, 0, 1e30f}, 10)->distance, 4);
}

// The surfaces are at 4 m and 9 m. Disabling the nearer one exposes the farther one, and removing
// that leaves nothing to hit.
TEST_F(Raycast, SkipsDisabledAndRemovedColliders) {
  const ColliderId first = world.Add(SphereShape{{0, 0, 5}, 1}, false);
  const ColliderId second = world.Add(SphereShape{{0, 0, 10}, 1}, false);
  world.SetEnabled(first, false);
  EXPECT_EQ(world.Raycast(origin, forward, 50)->collider, second);
  world.Remove(second);
  EXPECT_FALSE(world.Raycast(origin, forward, 50));
}

// The ray starts inside each surrounding shape, and neither the start nor the way out may count as
// a hit. The capsule is turned to lie along the ray and ends at z = 3, well short of the sphere's
// surface at z = 9.
TEST_F(Raycast, PassesOutOfAColliderThatContainsItsOrigin) {
  for (const CollisionShape& around : {CollisionShape{SphereShape{{0, 0, 0}, 2}},
                                       CollisionShape{BoxShape{{0, 0, 0}, {2, 2, 2}, Quaternion::Euler(10, 20, 30)}},
                                       CollisionShape{CapsuleShape{{0, 0, 0}, 2, 6, Quaternion::Euler(90, 0, 0)}}}) {
    // A world of its own for each shape keeps the earlier surroundings out of the next cast.
    CollisionWorld w;
    w.Add(around, false);
    const ColliderId beyond = w.Add(SphereShape{{0, 0, 10}, 1}, false);
    const auto hit = w.Raycast(origin, forward, 50);
    ASSERT_TRUE(hit) << ShapeName(around);
    EXPECT_EQ(hit->collider, beyond) << ShapeName(around);
  }
}

// The world is empty, so the refusal can't depend on a collider being tested. The nan limit needs
// a row of its own because nan fails a comparison such as maxDistance < 0.
TEST_F(Raycast, RefusesARayItCannotCastNamingTheValue) {
  const struct {
    Vector3 origin, direction;
    float maxDistance;
    const char* mentions;
  } bad[] = {
      {{0, 0, 0}, {0, 0, 0}, 10, "direction is (0, 0, 0)"},
      {{0, 0, 0}, {0, 0, 1}, -1, "maxDistance is -1"},
      {{0, 0, 0}, {0, 0, 1}, std::nanf(""), "maxDistance is nan"},
      {{kInfinity, 0, 0}, {0, 0, 1}, 10, "origin is (inf, 0, 0)"},
      {{0, 0, 0}, {std::nanf(""), 0, 1}, 10, "direction is (nan, 0, 1)"},
  };
  for (const auto& b : bad) {
    try {
      world.Raycast(b.origin, b.direction, b.maxDistance);
      // A non-fatal failure lets the remaining rows run.
      ADD_FAILURE() << "accepted a ray: " << b.mentions;
    } catch (const ArgumentError& e) {
      EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
    }
  }
}

// --- random rays against a slow reference ---------------------------------------------------

// Signed distance to the shape: negative inside, zero on the surface.
float SignedDistance(const CollisionShape& shape, Vector3 p) {
  // A sphere or capsule is a point or segment with a radius around it, so its signed distance is
  // the distance to that core minus the radius.
  if (const auto* s = std::get_if<SphereShape>(&shape)) return Vector3::Distance(p, s->center) - s->radius;
  if (const auto* c = std::get_if<CapsuleShape>(&shape)) {
    const Vector3 axis = c->rotation * Vector3::Up();
    // A height below twice the radius would give a negative half length. The floor at zero turns
    // such a capsule into a sphere and keeps the bounds of std::clamp in order, which it requires.
    const float half = std::max(0.0f, c->height / 2 - c->radius);
    const float along = std::clamp(Vector3::Dot(p - c->center, axis), -half, half);
    return Vector3::Distance(p, c->center + axis * along) - c->radius;
  }
  const auto& box = std::get<BoxShape>(shape);
  // Undoing the rotation puts the point in the box's own frame, where the faces are aligned with
  // the axes and one octant stands for the others.
  const Vector3 local = box.rotation.Inverse() * (p - box.center);
  const Vector3 q{std::fabs(local.x) - box.halfExtents.x, std::fabs(local.y) - box.halfExtents.y,
                  std::fabs(local.z) - box.halfExtents.z};
  const Vector3 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f), std::max(q.z, 0.0f)};
  // At most one of the two terms is non-zero. With half extents of 1, the point (4, 5, 0) gives q
  // = (3, 4, -1) and a distance of 5, while (0.7, 0, 0) gives q = (-0.3, -1, -1) and -0.3, the
  // depth below the nearest face.
  return outside.Magnitude() + std::min(std::max({q.x, q.y, q.z}), 0.0f);
}

TEST(RaycastReference, RandomRaysEnterOnTheSurfaceAndNothingOfTheShapeLiesBeforeTheHit) {
  // The fixed seed makes a failing case number come back on the next run.
  std::mt19937 random(99);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto point = [&](float spread) { return Vector3{uniform(-spread, spread), uniform(-spread, spread), uniform(-spread, spread)}; };
  auto rotation = [&] { return Quaternion::Euler(uniform(0, 360), uniform(0, 360), uniform(0, 360)); };
  int hits = 0;
  for (int n = 0; n < 3000; ++n) {
    CollisionShape shape;
    switch (n % 3) {
      case 0: shape = BoxShape{point(1), {uniform(0.2f, 1.5f), uniform(0.2f, 1.5f), uniform(0.2f, 1.5f)}, rotation()}; break;
      case 1: shape = SphereShape{point(1), uniform(0.2f, 1.5f)}; break;
      default: shape = CapsuleShape{point(1), uniform(0.2f, 1), uniform(0, 4), rotation()}; break;
    }
    const Vector3 from = point(6);
    // A ray that starts inside passes out without a hit, which would break the check below that no
    // sample lies inside. The centimetre keeps starts on the surface out too.
    if (SignedDistance(shape, from) <= 0.01f) continue;
    // Aiming near the origin, where the shapes' centres lie, yields plenty of hits and still some
    // misses. Unit length makes t a distance in metres.
    const Vector3 direction = (point(1.5f) - from).Normalized();

    CollisionWorld world;
    world.Add(shape, false);
    const auto hit = world.Raycast(from, direction, 20);
    // After a miss the whole 20 m must be free of the shape, not just a part of it.
    const float reach = hit ? hit->distance : 20;
    for (int k = 0; k < 100; ++k) {
      // The samples stop at 99% of the reach, so the hit point itself is left to the checks that
      // follow.
      const float t = reach * k / 100.0f;
      ASSERT_GT(SignedDistance(shape, from + direction * t), -1e-4f) << "case " << n << ": the ray passed inside at " << t;
    }
    if (!hit) continue;
    ++hits;
    ASSERT_NEAR(SignedDistance(shape, hit->point), 0, 1e-4f) << "case " << n;
    ASSERT_NEAR(hit->normal.Magnitude(), 1, 1e-4f) << "case " << n;
    // An entry normal faces against the ray. A grazing hit brings the product close to zero, hence
    // the small allowance.
    ASSERT_LE(Vector3::Dot(hit->normal, direction), 1e-4f) << "case " << n;
    // One centimetre along a true normal raises the distance by one centimetre. On a flat face, a
    // normal tilted by 60 degrees would raise it by only half that.
    ASSERT_NEAR(SignedDistance(shape, hit->point + hit->normal * 1e-2f), 1e-2f, 1e-4f) << "case " << n << ": normal";
  }
  // Without a minimum, a Raycast that never hit could pass many of the cases by skipping the
  // checks above.
  EXPECT_GT(hits, 500) << "the random rays should cover hits as well as misses";
}

}  // namespace
}  // namespace engine
