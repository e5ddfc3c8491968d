#pragma once
// A scene file after its structure has been checked: every object with its pose and its
// components, in creation order (templates first, each parent before its children). The
// component instances are made here but never attached until the whole file has been accepted.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialization/detail/JsonText.h"

namespace engine::detail {

struct PlannedComponent {
  const ComponentType* type = nullptr;
  const JsonValue* fields = nullptr;     ///< the "fields" object in the document, or null
  std::shared_ptr<Component> instance;   ///< made by the type's factory, detached until creation
};

struct PlannedObject {
  std::string id;       ///< empty when the file gives none
  std::string where;    ///< place in the file, "objects[0].children[2]"
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  bool isTemplate = false;
  Vector3 position;
  Vector3 rotation;     ///< Euler angles in degrees
  Vector3 scale{1, 1, 1};
  std::ptrdiff_t parent = -1;  ///< index in ScenePlan::objects, -1 for a root
  std::vector<PlannedComponent> components;
};

struct ScenePlan {
  std::string file;
  std::vector<PlannedObject> objects;
  std::unordered_map<std::string, std::size_t> byId;
  std::optional<Micros> fixedStep;
};

/// `object "pile"`, or `object objects[0].children[2]` (with its name when it has one) for an
/// object without an id: the start of every message about that object.
std::string ObjectLabel(const PlannedObject& object);

}  // namespace engine::detail
