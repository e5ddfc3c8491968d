#pragma once
// The matrices between the engine's world and OpenGL's clip space.
//
// The engine looks along +Z with +X to the right; OpenGL's view space looks along -Z. The view
// matrix therefore maps the camera's right, up and forward to +X, +Y and -Z, a mirror: triangles
// that wind counter-clockwise seen from outside (see PrimitiveMesh) show clockwise on screen.
#include <glm/mat4x4.hpp>

#include "app/render/DrawList.h"

namespace app {

/// World to OpenGL view space for `camera`.
glm::mat4 ViewMatrix(const CameraView& camera);
/// Perspective projection to OpenGL clip space; `aspect` is width / height (> 0).
glm::mat4 ProjectionMatrix(const CameraView& camera, float aspect);
/// Local to world: scale, then rotate, then move.
glm::mat4 ModelMatrix(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale);
/// Flattens world points onto the plane y = `height` along `lightDirection` (the way light
/// travels); the direction must point downwards (y < 0).
glm::mat4 GroundShadowMatrix(engine::Vector3 lightDirection, float height);

}  // namespace app
