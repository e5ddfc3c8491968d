/*
 * Builds the error lines for bad scene data and picks the replacement value. PositiveOr tests a
 * number, formats it with Show and logs through ReportBadField.
 */
#include "engine/ui/detail/BadField.h"

#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine::detail {

void ReportBadField(const Component& component, const char* field, const std::string& got, const char* rule,
                    const std::string& fallback) {
  Log::Error(component.TypeName() + " on '" + component.Object().Name() + "': field '" + field + "' is " + got +
             "; " + rule + ", using " + fallback + ". Fix the scene data.");
}

std::string Show(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string Show(Vector2 value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

float PositiveOr(const Component& component, const char* field, float value, float fallback, const char* unit) {
  // Both tests count: infinity is above 0 but not finite. With unit "pixels" and fallback 28, -3
  // is logged and 28 returned.
  if (std::isfinite(value) && value > 0) return value;
  const std::string rule = std::string("it must be a positive number of ") + unit;
  ReportBadField(component, field, Show(value), rule.c_str(), Show(fallback));
  return fallback;
}

}  // namespace engine::detail
