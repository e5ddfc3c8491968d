#pragma once
// The one wording of the UI module's bad-scene-data errors.
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Component;
namespace detail {

/// Logs "<Type> on '<object>': field '<field>' is <got>; <rule>, using <fallback>. Fix the scene data."
void ReportBadField(const Component& component, const char* field, const std::string& got, const char* rule,
                    const std::string& fallback);
/// A value as the error lines show it.
std::string Show(float value);
std::string Show(Vector2 value);

/// `value` when it is positive and finite; otherwise logs (with `unit`, e.g. "pixels") and
/// returns `fallback`.
float PositiveOr(const Component& component, const char* field, float value, float fallback, const char* unit);

}  // namespace detail
}  // namespace engine
