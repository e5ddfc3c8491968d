/*
 * Turns single JSON values into bools, numbers, strings, vectors, colors and enum members,
 * checking kind and range on the way. The vector and color readers collect their elements through
 * DecodeNumbers into a local array and copy it out only when the returned problem is empty, so the
 * empty string is both the success signal and the condition for the write. Messages name what was
 * found, through Describe or Quote.
 */
#include "engine/serialization/detail/JsonValues.h"

#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

std::string Got(const char* expected, const JsonValue& j) { return std::string("expected ") + expected + ", got " + Describe(j); }

// Reads `count` numbers of an array into `out`; `shape` names the expected form in the message.
std::string DecodeNumbers(const JsonValue& j, std::size_t minCount, std::size_t maxCount, float* out, const char* shape) {
  if (!j.IsArray() || j.Size() < minCount || j.Size() > maxCount) return Got(shape, j);
  for (std::size_t i = 0; i < j.Size(); ++i) {
    const JsonValue& e = j[i];
    if (!e.IsNumber())
      return std::string("expected ") + shape + ", but element " + std::to_string(i) + " is " + Describe(e);
    const double d = e.Number();
    const auto f = static_cast<float>(d);
    // The second test catches doubles just above the largest float: they can round down to it and
    // look finite after the cast.
    if (!std::isfinite(f) || std::fabs(d) > std::numeric_limits<float>::max())
      return std::string("expected ") + shape + ", but element " + std::to_string(i) + " (" + Describe(e) +
             ") is out of the float range";
    // Elements before a bad one are already stored: [1, "a"] sets out[0] to 1 and then fails,
    // which is why callers pass a scratch array.
    out[i] = f;
  }
  return {};
}

}  // namespace

std::string DecodeBool(const JsonValue& j, bool& out) {
  if (!j.IsBoolean()) return Got("true or false", j);
  out = j.Boolean();
  return {};
}

std::string DecodeInt(const JsonValue& j, int& out) {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  auto outOfRange = [&] {
    return "expected an integer from " + std::to_string(kMin) + " to " + std::to_string(kMax) + ", got " + Describe(j);
  };
  if (j.Kind() == JsonKind::Unsigned) {
    const auto u = j.Unsigned();
    // Compared in 64 bits, before the narrowing cast: 3000000000 is refused here instead of
    // turning into some other int.
    if (u > static_cast<std::uint64_t>(kMax)) return outOfRange();
    out = static_cast<int>(u);
    return {};
  }
  if (j.Kind() == JsonKind::Integer) {
    const auto i = j.Integer();
    if (i < kMin || i > kMax) return outOfRange();
    out = static_cast<int>(i);
    return {};
  }
  if (j.Kind() == JsonKind::Float) {
    const double d = j.Number();
    // 5.0 passes and 5.5 does not. 1e10 is whole, so it goes on to the range test, which must
    // precede the cast: converting an out-of-range double to int is undefined.
    if (d != std::trunc(d)) return Got("an integer", j);
    if (d < kMin || d > kMax) return outOfRange();
    out = static_cast<int>(d);
    return {};
  }
  return Got("an integer", j);
}

std::string DecodeFloat(const JsonValue& j, float& out) {
  if (!j.IsNumber()) return Got("a number", j);
  const double d = j.Number();
  if (std::fabs(d) > std::numeric_limits<float>::max()) return "expected a number in the float range, got " + Describe(j);
  out = static_cast<float>(d);
  return {};
}

std::string DecodeString(const JsonValue& j, std::string& out) {
  if (!j.IsString()) return Got("a string", j);
  out.assign(j.String());
  return {};
}

std::string DecodeVector2(const JsonValue& j, Vector2& out) {
  float v[2];
  std::string problem = DecodeNumbers(j, 2, 2, v, "[x, y] (2 numbers)");
  if (problem.empty()) out = {v[0], v[1]};
  return problem;
}

std::string DecodeVector3(const JsonValue& j, Vector3& out) {
  float v[3];
  std::string problem = DecodeNumbers(j, 3, 3, v, "[x, y, z] (3 numbers)");
  if (problem.empty()) out = {v[0], v[1], v[2]};
  return problem;
}

std::string DecodeColor(const JsonValue& j, Color& out) {
  // Alpha is preset because DecodeNumbers writes only as many elements as the array has: [1, 0, 0]
  // leaves v[3] at 1. Values above 1 are not clamped.
  float v[4] = {0, 0, 0, 1};
  std::string problem = DecodeNumbers(j, 3, 4, v, "[r, g, b] or [r, g, b, a] (numbers)");
  if (problem.empty()) out = {v[0], v[1], v[2], v[3]};
  return problem;
}

std::string DecodeEnum(const JsonValue& j, EnumField& field) {
  // A value that is not a string never reaches FromName; the member list below is built only for
  // the error message.
  if (j.IsString() && field.FromName(j.String(), field.value)) return {};
  std::string members;
  for (const auto& [value, name] : field.names) {
    if (!members.empty()) members += ", ";
    members += name;
  }
  if (j.IsString()) return "expected one of " + members + ", got " + Quote(j.String());
  return "expected one of " + members + " (as a string), got " + Describe(j);
}

}  // namespace engine::detail
