/*
 * Checks a collision shape field by field and returns a copy whose rotation, if it has one, is
 * scaled to unit length. The first bad field throws an ArgumentError that names the shape, the
 * field and its value, and the caller's shape is never altered.
 */
#include "engine/physics/CollisionShape.h"

#include <cmath>
#include <sstream>
#include <type_traits>

#include "engine/core/Errors.h"

namespace engine {
namespace {

// SetShape runs for every moving collider every step: the checks below allocate nothing, and
// only a refused shape pays for building its message.
[[noreturn]] void Refuse(const CollisionShape& shape, const char* field, float value, const char* rule) {
  std::ostringstream message;
  message << "Collider " << ShapeName(shape) << "." << field << " is " << value << ": " << rule;
  throw ArgumentError(message.str());
}

constexpr const char* kNotFinite = "it must be a finite number.";
constexpr const char* kNegative = "sizes are metres, zero or positive; pass its absolute value.";

void RequireFinite(const CollisionShape& shape, const char* field, float value) {
  if (!std::isfinite(value)) Refuse(shape, field, value, kNotFinite);
}

void RequireSize(const CollisionShape& shape, const char* field, float value) {
  // Finiteness comes first because NaN and positive infinity would both pass the test for negative
  // values.
  RequireFinite(shape, field, value);
  if (value < 0) Refuse(shape, field, value, kNegative);
}

void RequireCenter(const CollisionShape& shape, Vector3 v) {
  RequireFinite(shape, "center.x", v.x);
  RequireFinite(shape, "center.y", v.y);
  RequireFinite(shape, "center.z", v.z);
}

Quaternion RequireRotation(const CollisionShape& shape, Quaternion q) {
  RequireFinite(shape, "rotation.x", q.x);
  RequireFinite(shape, "rotation.y", q.y);
  RequireFinite(shape, "rotation.z", q.z);
  RequireFinite(shape, "rotation.w", q.w);
  const float length = std::sqrt(Quaternion::Dot(q, q));
  // Finite components can still overflow when squared, 1e20 for instance, so the length is checked
  // too. A usable (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1).
  if (!(length > 1e-6f) || !std::isfinite(length)) {
    Refuse(shape, "rotation length", length, "a rotation needs a non-zero length; use Quaternion::Identity() for none.");
  }
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

}  // namespace

std::string ShapeName(const CollisionShape& shape) {
  // The indices follow the order of the variant's alternatives, so reordering those would misname
  // shapes in error messages.
  switch (shape.index()) {
    case 0: return "box";
    case 1: return "sphere";
    default: return "capsule";
  }
}

CollisionShape ValidatedShape(const CollisionShape& shape) {
  CollisionShape result = shape;
  // Visits the copy, so normalised rotations land in the result, while error messages take the
  // shape's name from the original.
  std::visit(
      [&](auto& s) {
        using S = std::decay_t<decltype(s)>;
        RequireCenter(shape, s.center);
        if constexpr (std::is_same_v<S, BoxShape>) {
          RequireSize(shape, "halfExtents.x", s.halfExtents.x);
          RequireSize(shape, "halfExtents.y", s.halfExtents.y);
          RequireSize(shape, "halfExtents.z", s.halfExtents.z);
          s.rotation = RequireRotation(shape, s.rotation);
        } else if constexpr (std::is_same_v<S, SphereShape>) {
          RequireSize(shape, "radius", s.radius);
        } else {
          // Whatever is neither box nor sphere ends up here, so a new shape type needs its own
          // branch unless it has a radius, height and rotation.
          RequireSize(shape, "radius", s.radius);
          RequireSize(shape, "height", s.height);
          s.rotation = RequireRotation(shape, s.rotation);
        }
      },
      result);
  return result;
}

}  // namespace engine
