/*
 * Saves a position in one coordinate space and writes it back each frame, undoing whatever moved
 * the object in between.
 */
#include "utility/LockPosition.h"

#include "engine/scene/Transform.h"

namespace Vellicor {

void LockPosition::Capture() {
  const engine::Transform& transform = GetTransform();
  _pos = local ? transform.LocalPosition() : transform.Position();
}

void LockPosition::OnFrame() {
  engine::Transform& transform = GetTransform();
  if (local) transform.SetLocalPosition(_pos);
  else transform.SetPosition(_pos);
}

}  // namespace Vellicor
