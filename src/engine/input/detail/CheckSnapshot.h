#pragma once
// The one check of a snapshot handed in from outside: positions must be finite pixels.
#include "engine/input/InputSnapshot.h"

namespace engine::detail {

/// ArgumentError, naming `caller` and the touch, when a position is not finite.
void CheckSnapshot(const InputSnapshot& snapshot, const char* caller);

}  // namespace engine::detail
