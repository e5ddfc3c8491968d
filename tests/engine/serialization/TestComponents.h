#pragma once
// Small components that cover every field kind the scene file can hold, for the loader's tests.
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace serialization_test {

using namespace engine;

enum class Shade { Plain = 0, Striped = 1, Dotted = 2 };

}  // namespace serialization_test

ENGINE_ENUM_NAMES(serialization_test::Shade, {serialization_test::Shade::Plain, "Plain"},
                  {serialization_test::Shade::Striped, "Striped"}, {serialization_test::Shade::Dotted, "Dotted"})

namespace serialization_test {

using namespace engine;

struct Waypoint {
  Vector3 point;
  float wait = 0;
  Ref<SceneObject> marker;
  template <class V>
  void Fields(V& v) {
    v("point", point);
    v("wait", wait);
    v("marker", marker);
  }
};

/// Every value kind, a list of values, a list of records and a nested record.
class Crate : public Component {
 public:
  bool open = false;
  int count = 0;
  float weight = 0;
  std::string label = "crate";
  Vector2 size;
  Vector3 offset;
  Color tint;
  Shade shade = Shade::Plain;
  std::vector<int> codes;
  std::vector<Waypoint> route;
  Waypoint home;
  template <class V>
  void Fields(V& v) {
    v("open", open);
    v("count", count);
    v("weight", weight);
    v("label", label);
    v("size", size);
    v("offset", offset);
    v("tint", tint);
    v("shade", shade);
    v("codes", codes);
    v("route", route);
    v("home", home);
  }
};

/// Every reference kind. Records at creation what its references showed then.
class Linker : public Component {
 public:
  Ref<SceneObject> target;
  Ref<Crate> crate;
  Ref<Transform> point;
  std::vector<Ref<Crate>> crates;
  int crateCountAtCreate = -1;
  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("crate", crate);
    v("point", point);
    v("crates", crates);
  }
  void OnCreate() override { crateCountAtCreate = crate.IsAlive() ? crate->count : -1; }
};

/// The order in which creation callbacks ran, as "object:type".
inline std::vector<std::string>& CreationLog() {
  static std::vector<std::string> log;
  return log;
}

class Early : public Component {
 public:
  int ExecutionOrder() const override { return -5; }
  void OnCreate() override { CreationLog().push_back(Object().Name() + ":Early"); }
};

class Late : public Component {
 public:
  void OnCreate() override { CreationLog().push_back(Object().Name() + ":Late"); }
};

class Abstract : public Component {
 public:
  virtual void Act() = 0;
};

inline void RegisterTestComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<Crate>("TestCrate");
  registry.Register<Linker>("TestLinker");
  registry.Register<Early>("TestEarly");
  registry.Register<Late>("TestLate");
  registry.Register<Abstract>("TestAbstract");
}

}  // namespace serialization_test
