#pragma once
// The 3D part of a frame, read from the engine's rendering model: the main camera's view, every
// active, visible mesh renderer as its primitive (its size times its object's world scale, at the
// object's world pose, in its own colour), and a ground plane under the shop.
//
// Characters move: an object with an Animator whose bool "Run" is true bobs up and down with its
// Phase(), and everything below it bobs along (the meshes of a character sit on child objects).
#include "app/render/DrawList.h"

namespace engine {
class Scene;
}

namespace app {

/// Height in metres of a running character's bob at `phase` (Animator::Phase(), seconds of "Run"):
/// two steps a second, each a hop of at most kRunBobHeight.
inline constexpr float kRunBobHeight = 0.08f;
float RunBob(float phase);

/// Sets `frame`'s camera from the scene's main camera (Camera::Main) and appends the ground and
/// the meshes in scene order. Without a main camera the view looks down at the origin from above.
/// Reads the scene only; the pointers it follows are valid for the call.
void AddWorld(const engine::Scene& scene, DrawList& frame);

}  // namespace app
