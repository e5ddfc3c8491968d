#pragma once
// What a scene load made: the new roots, the new template roots and every object that has an id
// in the file. All of them are weak references: the scene owns the objects.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

struct SceneLoadResult {
  std::vector<Ref<SceneObject>> roots;      ///< scene roots, in file order
  std::vector<Ref<SceneObject>> templates;  ///< template roots, in file order
  std::unordered_map<std::string, Ref<SceneObject>> byId;

  /// The object with `id` in the file while it lives, else nullptr.
  SceneObject* Find(const std::string& id) const;
  /// The object with `id`; KeyNotFoundError when the file had no such id, MissingReferenceError
  /// once the object has been destroyed.
  SceneObject& Get(const std::string& id) const;
};

}  // namespace engine
