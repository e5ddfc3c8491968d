#pragma once
// What a virtual camera asks of the main camera in one frame.
#include "engine/core/Math.h"

namespace engine {

struct CameraPose {
  Vector3 position;       ///< world space
  Quaternion rotation;    ///< world space; forward = rotation × +Z
  float fieldOfView = 60; ///< vertical, degrees
};

}  // namespace engine
