#pragma once
// Per-component helpers on 2- and 3-vectors. Every function returns a new vector and changes
// nothing it is given. The namespace stands in for a stateless class of class-wide operations.
#include "engine/core/Math.h"

namespace Vellicor::Vector3Extension {

/// (x ? vec.x : 0, y ? vec.y : 0, z ? vec.z : 0).
engine::Vector3 Select(engine::Vector3 vec, bool x, bool y, bool z);

/// Per component c, one draw of engine::Random::Range(min(c, 0), max(c, 0)), both ends included;
/// always three draws, in the order x, y, z (a zero component still draws, and gives 0).
engine::Vector3 Random(engine::Vector3 vec);

/// (vec.x * x, vec.y * y).
engine::Vector2 Multiply(engine::Vector2 vec, float x, float y);

/// vec multiplied by the single-precision reciprocals 1/x and 1/y (may differ from a division in the
/// last bit). A divisor of 0 gives +-infinity, or not-a-number for a zero component; nothing is checked.
engine::Vector2 Div(engine::Vector2 vec, float x, float y);

/// Per component: raised to its minimum, then lowered to its maximum (so the maximum wins when the
/// bounds cross); a not-a-number component passes through.
engine::Vector2 MinMax(engine::Vector2 vec, float minX, float maxX, float minY, float maxY);

/// The same for 3-vectors.
engine::Vector3 MinMax(engine::Vector3 vec, float minX, float maxX, float minY, float maxY, float minZ, float maxZ);

}  // namespace Vellicor::Vector3Extension
