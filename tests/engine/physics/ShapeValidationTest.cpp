// Shapes the world refuses: negative sizes and values that are not finite, named in the error.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Errors.h"
#include "engine/physics/CollisionWorld.h"

namespace engine {
namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

struct BadShape {
  CollisionShape shape;
  const char* mentions;
};

// Each row breaks one value, and the expected text holds both the field's path and that value. The
// quaternion of zeros is finite but has no direction to normalize, so it is reported by its
// length.
const BadShape kBadShapes[] = {
    {SphereShape{{0, 0, 0}, -0.5f}, "sphere.radius is -0.5"},
    {BoxShape{{0, 0, 0}, {1, -2, 1}, Quaternion::Identity()}, "box.halfExtents.y is -2"},
    {CapsuleShape{{0, 0, 0}, -1, 2, Quaternion::Identity()}, "capsule.radius is -1"},
    {CapsuleShape{{0, 0, 0}, 0.5f, -3, Quaternion::Identity()}, "capsule.height is -3"},
    {SphereShape{{0, kNaN, 0}, 1}, "sphere.center.y is nan"},
    {BoxShape{{0, 0, 0}, {1, 1, 1}, Quaternion{0, 0, 0, 0}}, "box.rotation length is 0"},
    {CapsuleShape{{0, 0, 0}, 0.5f, 2, Quaternion{kNaN, 0, 0, 1}}, "capsule.rotation.x is nan"},
};

class ShapeValidation : public ::testing::TestWithParam<BadShape> {};

TEST_P(ShapeValidation, AddAndSetShapeRefuseItNamingFieldAndValueAndChangeNothing) {
  const BadShape& bad = GetParam();
  CollisionWorld world;
  try {
    world.Add(bad.shape, false);
    // FAIL returns from the test instead of throwing, so the catch below sees only what Add threw.
    FAIL() << "Add accepted " << bad.mentions;
  } catch (const ArgumentError& e) {
    EXPECT_NE(std::string(e.what()).find(bad.mentions), std::string::npos) << e.what();
  }
  EXPECT_EQ(world.Count(), 0u);

  // SetShape needs a live collider, so a valid one is added first. Its centre differs from those
  // in the table, which would reveal a shape that was partly overwritten.
  const ColliderId id = world.Add(SphereShape{{1, 2, 3}, 1}, false);
  EXPECT_THROW(world.SetShape(id, bad.shape), ArgumentError);
  // The extra parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(std::get<SphereShape>(world.Shape(id)).center, (Vector3{1, 2, 3})) << "the old shape stays";
}

INSTANTIATE_TEST_SUITE_P(NegativeOrNotFinite, ShapeValidation, ::testing::ValuesIn(kBadShapes));

// Zero is the lowest size allowed. The box is the only trigger and the other two share its centre,
// which makes two pairs.
TEST(ShapeValidationLimits, ZeroSizesAreAccepted) {
  CollisionWorld world;
  world.Add(SphereShape{{0, 0, 0}, 0}, false);
  world.Add(BoxShape{{0, 0, 0}, {0, 0, 0}, Quaternion::Identity()}, true);
  world.Add(CapsuleShape{{0, 0, 0}, 0, 0, Quaternion::Identity()}, false);
  int entered = 0;
  world.Step([&](const TriggerEvent&) { ++entered; });
  EXPECT_EQ(entered, 2) << "a point-sized box still meets the point and the segment it touches";
}

// Turned by 45 degrees, the box reaches √2 = 1.414 along x; unturned it ends at 1. The ball spans
// 1.25 to 1.35, so it is met only if the turn takes effect.
TEST(ShapeValidationLimits, ARotationOfAnyLengthTurnsLikeItsUnitRotation) {
  const Quaternion unit = Quaternion::Euler(0, 45, 0);
  const Quaternion scaled{unit.x * 3, unit.y * 3, unit.z * 3, unit.w * 3};
  CollisionWorld world;
  world.Add(BoxShape{{0, 0, 0}, {1, 1, 1}, scaled}, true);  // its corner reaches x = 1.414
  const ColliderId ball = world.Add(SphereShape{{1.3f, 0, 0}, 0.05f}, false);
  int entered = 0;
  world.Step([&](const TriggerEvent&) { ++entered; });
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(std::get<SphereShape>(world.Shape(ball)).center, (Vector3{1.3f, 0, 0}));
}

}  // namespace
}  // namespace engine
