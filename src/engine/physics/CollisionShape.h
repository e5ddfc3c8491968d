#pragma once
// The collider shapes, posed in world space. Units are metres; rotations are engine quaternions
// (any non-zero length: they are normalised when the shape is taken in).
//
// Every size may be zero (a point, a flat box, a segment) but none may be negative or
// non-finite: CollisionWorld refuses such a shape with ArgumentError naming the field and value.
#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

/// Oriented box: `halfExtents` along the box's local axes, turned by `rotation` about `center`.
struct BoxShape {
  Vector3 center;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};
  Quaternion rotation;
};

struct SphereShape {
  Vector3 center;
  float radius = 0.5f;
};

/// Capsule along its local Y axis: `height` is the total length including both caps. A height
/// below 2 × radius leaves no straight part: the capsule is then a sphere of `radius`.
struct CapsuleShape {
  Vector3 center;
  float radius = 0.5f;
  float height = 2.0f;
  Quaternion rotation;
};

using CollisionShape = std::variant<BoxShape, SphereShape, CapsuleShape>;

/// Throws ArgumentError when a size is negative or a value is not finite (the message names the
/// shape, the field and the value); returns the shape with its rotation normalised (the world
/// keeps the shape as given and uses the normalised one).
CollisionShape ValidatedShape(const CollisionShape& shape);

/// "box", "sphere" or "capsule", for messages.
std::string ShapeName(const CollisionShape& shape);

}  // namespace engine
