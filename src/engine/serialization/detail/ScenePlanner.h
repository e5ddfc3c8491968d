#pragma once
// The first check of a scene file: its layout (sections, objects, poses, component entries), the
// uniqueness of its ids, the component types and the settings. Fields are checked after it, by
// JsonFieldReader, once every object and component of the file is known.
#include <string>

#include "engine/serialization/detail/ScenePlan.h"

namespace engine::detail {

/// The plan of `document`, with a fresh (detached) instance of every component. Throws
/// SceneLoadError at the first fault. The plan points into `document`, which must outlive it.
ScenePlan PlanScene(const JsonValue& document, const std::string& file);

}  // namespace engine::detail
