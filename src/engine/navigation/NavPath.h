#pragma once
// A path over a walkable surface, as the corners an agent walks through.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct NavPath {
  /// From the start to the end, both on the surface; the turns in between. Empty when the start
  /// or the end has no surface near it. Units: metres, world space.
  std::vector<Vector3> corners;
  /// True when the end could not be reached: the path then stops at the reachable point nearest
  /// to it. The caller decides whether that is good enough.
  bool partial = false;

  /// Whether a path exists at all (possibly partial).
  bool Found() const { return !corners.empty(); }
};

}  // namespace engine
