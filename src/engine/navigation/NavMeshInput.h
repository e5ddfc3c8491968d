#pragma once
// The world geometry a walkable surface is built from, as plain boxes in world space.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// An oriented box in world space. Units: metres.
struct NavBox {
  Vector3 center;
  /// Half the box's size along its own axes. [Limit: each >= 0]
  Vector3 halfExtents;
  /// The box's orientation; normalised by the build. [Limit: not the zero quaternion]
  Quaternion rotation = Quaternion::Identity();
};

/// Everything the surface is built from; the build keeps no reference to it.
struct NavMeshInput {
  /// Solid boxes to walk on. Only faces no steeper than NavMeshSettings::maxSlopeDegrees are
  /// walkable, in practice the top face; the rest of each box still blocks head room.
  std::vector<NavBox> floors;
  /// Volumes nobody walks through. Each cuts a hole, widened by the agent radius, into every
  /// floor that lies inside it or less than agentHeight below it. A rotated obstacle cuts its
  /// whole footprint over its whole height range (its bounding height), which is conservative
  /// for tilted boxes.
  std::vector<NavBox> obstacles;
};

}  // namespace engine
