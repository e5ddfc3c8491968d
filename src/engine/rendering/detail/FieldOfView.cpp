/*
 * Lets a usable angle through and swaps any other for the caller's fallback, which is itself
 * returned unchecked.
 */
#include "engine/rendering/detail/FieldOfView.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine::detail {

float CheckedFieldOfView(const Component& owner, const char* field, float degrees, float fallback) {
  // Both ends are excluded: 0 and 180 give the fallback, 179.9 passes.
  if (degrees > 0 && degrees < 180) return degrees;  // also false for NaN
  std::ostringstream text;
  text << owner.TypeName() << " on '" << owner.Object().Name() << "': field '" << field << "' is " << degrees
       << " degrees; a field of view must lie between 0 and 180, using " << fallback << ". Fix the scene data";
  Log::Error(text.str());
  return fallback;
}

}  // namespace engine::detail
