#pragma once
// Reading one JSON value as one field kind. Each function writes `out` and returns an empty
// string on success, or leaves `out` alone and returns what was wrong, worded for the end of an
// error message: "expected a number, got a string".
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/serialization/detail/JsonText.h"

namespace engine::detail {

std::string DecodeBool(const JsonValue& j, bool& out);
/// Integers, also written as 5.0; a fraction or a value outside 32 bits is refused.
std::string DecodeInt(const JsonValue& j, int& out);
/// Any number that stays finite as a float.
std::string DecodeFloat(const JsonValue& j, float& out);
std::string DecodeString(const JsonValue& j, std::string& out);
/// [x, y]
std::string DecodeVector2(const JsonValue& j, Vector2& out);
/// [x, y, z]
std::string DecodeVector3(const JsonValue& j, Vector3& out);
/// [r, g, b] (alpha 1) or [r, g, b, a].
std::string DecodeColor(const JsonValue& j, Color& out);
/// A member name of the enumeration, as a string.
std::string DecodeEnum(const JsonValue& j, EnumField& field);

}  // namespace engine::detail
