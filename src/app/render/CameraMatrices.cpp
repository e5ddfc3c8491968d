/*
 * Builds the matrices that place meshes, view and project them, and flatten them into ground
 * shadows. Rotations are normalized before use, so a quaternion off unit length adds no scaling.
 */
#include "app/render/CameraMatrices.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace app {
namespace {

glm::vec3 ToGlm(engine::Vector3 v) { return {v.x, v.y, v.z}; }

}  // namespace

glm::mat4 ViewMatrix(const CameraView& camera) {
  const engine::Quaternion q = camera.rotation.Normalized();
  const glm::vec3 right = ToGlm(q * engine::Vector3::Right());
  const glm::vec3 up = ToGlm(q * engine::Vector3::Up());
  const glm::vec3 forward = ToGlm(q * engine::Vector3::Forward());
  const glm::vec3 eye = ToGlm(camera.position);
  glm::mat4 view(1.0f);  // glm is column-major: view[column][row]
  for (int i = 0; i < 3; ++i) {
    view[i][0] = right[i];
    view[i][1] = up[i];
    view[i][2] = -forward[i];
  }
  // Moves the eye to the origin; z has the opposite sign because forward was negated. With no
  // rotation and the eye at (0, 0, -5), the world origin lands at z = -5, in front of the camera.
  view[3][0] = -glm::dot(right, eye);
  view[3][1] = -glm::dot(up, eye);
  view[3][2] = glm::dot(forward, eye);
  return view;
}

glm::mat4 ProjectionMatrix(const CameraView& camera, float aspect) {
  return glm::perspective(glm::radians(camera.verticalFovDegrees), aspect, camera.nearPlane, camera.farPlane);
}

glm::mat4 ModelMatrix(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale) {
  const engine::Quaternion q = rotation.Normalized();
  const glm::mat4 r = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
  return glm::scale(glm::translate(glm::mat4(1.0f), ToGlm(position)) * r, ToGlm(scale));
}

glm::mat4 GroundShadowMatrix(engine::Vector3 lightDirection, float height) {
  // p' = p - L * (p.y - h) / L.y: each point slides along the light until it meets the plane.
  const glm::vec3 l = ToGlm(lightDirection);
  // Light (1, -2, 0) and height 0 take the point (0, 4, 0) to (2, 0, 0): m[1][0] is 0.5, times 4.
  // An l.y of zero would divide by zero.
  glm::mat4 m(1.0f);
  m[1][0] = -l.x / l.y;
  m[1][1] = 0.0f;
  m[1][2] = -l.z / l.y;
  m[3][0] = l.x / l.y * height;
  m[3][1] = height;
  m[3][2] = l.z / l.y * height;
  return m;
}

}  // namespace app
