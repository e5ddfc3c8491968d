#pragma once
// The one check of a vertical field of view shared by Camera and VirtualCamera.
#include <string>

namespace engine {
class Component;
}

namespace engine::detail {

/// `degrees` when it lies strictly between 0 and 180; otherwise logs an error naming the
/// component's type, its object and `field`, and returns `fallback`.
float CheckedFieldOfView(const Component& owner, const char* field, float degrees, float fallback);

}  // namespace engine::detail
