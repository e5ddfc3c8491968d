#pragma once
// A physics ray from a camera through the first touch. The namespace stands in for a stateless
// class of class-wide operations.
#include "engine/physics/Collider.h"
#include "engine/rendering/Camera.h"

namespace Vellicor::CameraExtension {

/// Casts the ray of `camera` through touch 0's screen point (x, y, 0), up to `distance` scene units,
/// against colliders of `camera`'s scene (trigger volumes ignored; the engine has no layers). True
/// when a collider is hit; `hit` then holds the nearest hit. The mouse never stands in for the
/// touch: with no touch down it casts nothing and returns false. Whenever it returns false, `hit`
/// is the empty record (no collider). `hit.collider` is valid until that collider is destroyed.
bool RayFromInput(const engine::Camera& camera, engine::PhysicsHit& hit, float distance);

}  // namespace Vellicor::CameraExtension
