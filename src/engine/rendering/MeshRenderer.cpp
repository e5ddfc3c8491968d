/*
 * Cleans a renderer's size on both routes in: the setter, and creation, which rechecks a value
 * that the field declaration wrote straight into size_.
 */
#include "engine/rendering/MeshRenderer.h"

#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Turns -2 into 2, and NaN or either infinity into 1.
float Sane(float v) { return std::isfinite(v) ? std::fabs(v) : 1.0f; }

}  // namespace

void MeshRenderer::SetSize(Vector3 size) {
  const Vector3 sane{Sane(size.x), Sane(size.y), Sane(size.z)};
  // Negating the >= tests makes NaN, which fails every comparison, count as bad.
  const bool bad = !(size.x >= 0 && size.y >= 0 && size.z >= 0 && std::isfinite(size.x) &&
                     std::isfinite(size.y) && std::isfinite(size.z));
  if (bad) {
    std::ostringstream text;
    text << "MeshRenderer on '" << Object().Name() << "': field 'size' is " << size
         << "; sizes must be finite and not negative, drawing it at " << sane << ". Fix the scene data";
    Log::Error(text.str());
  }
  size_ = sane;
}

void MeshRenderer::OnCreate() { SetSize(size_); }

}  // namespace engine
