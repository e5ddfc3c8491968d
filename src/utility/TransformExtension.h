#pragma once
// Helpers on transforms. The namespace stands in for a stateless class of class-wide operations.
#include <vector>

#include "engine/scene/Transform.h"

namespace Vellicor::TransformExtension {

/// A new list of `transform`'s direct children in sibling order (no grandchildren); empty for a
/// leaf. The pointers stay valid until those children are destroyed; the list does not follow
/// later changes of the hierarchy.
std::vector<engine::Transform*> GetChildren(const engine::Transform& transform);

}  // namespace Vellicor::TransformExtension
