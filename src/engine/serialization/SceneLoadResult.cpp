/*
 * Looks up loaded objects by their file id; for an unknown id or a destroyed object, Find gives
 * nullptr while Get throws.
 */
#include "engine/serialization/SceneLoadResult.h"

namespace engine {

SceneObject* SceneLoadResult::Find(const std::string& id) const {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second.TryGet();
}

SceneObject& SceneLoadResult::Get(const std::string& id) const {
  auto it = byId.find(id);
  if (it == byId.end()) throw KeyNotFoundError("The loaded scene has no object with the id '" + id + "'.");
  return it->second.Get();
}

}  // namespace engine
