/*
 * Takes a snapshot of the direct children as non-owning pointers; the count is read once, before
 * the loop.
 */
#include "utility/TransformExtension.h"

namespace Vellicor::TransformExtension {

std::vector<engine::Transform*> GetChildren(const engine::Transform& transform) {
  const int count = transform.ChildCount();
  std::vector<engine::Transform*> children;
  children.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) children.push_back(&transform.GetChild(i));
  return children;
}

}  // namespace Vellicor::TransformExtension
