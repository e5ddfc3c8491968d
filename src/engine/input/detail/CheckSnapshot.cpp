/*
 * Rejects snapshots holding NaN or infinite positions by throwing an error that starts with the
 * caller's name.
 */
#include "engine/input/detail/CheckSnapshot.h"

#include <cmath>
#include <string>

#include "engine/core/Errors.h"

namespace engine::detail {
namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

void CheckSnapshot(const InputSnapshot& snapshot, const char* caller) {
  // Touches are checked in order and before the mouse, so the error names the first bad one.
  // Phases and finger ids pass unchecked.
  for (std::size_t i = 0; i < snapshot.touches.size(); ++i)
    if (!Finite(snapshot.touches[i].position))
      throw ArgumentError(std::string(caller) + ": touch " + std::to_string(i) + " (finger " +
                          std::to_string(snapshot.touches[i].fingerId) +
                          ") has a position that is not finite; report positions in screen pixels");
  if (!Finite(snapshot.mousePosition))
    throw ArgumentError(std::string(caller) + ": the mouse position is not finite; report positions in screen pixels");
}

}  // namespace engine::detail
