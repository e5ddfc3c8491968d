#pragma once
// Components the scene loader fuzz target registers: together they hold every field kind,
// references of each shape, lists of records and a record type that nests itself.
#include <string>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace fuzz {

enum class Kind { Blank = 0, Printed = 1, Money = 2 };

}  // namespace fuzz

ENGINE_ENUM_NAMES(fuzz::Kind, {fuzz::Kind::Blank, "Blank"}, {fuzz::Kind::Printed, "Printed"},
                  {fuzz::Kind::Money, "Money"})

namespace fuzz {

using namespace engine;

class Shelf;

struct Node {
  int value = 0;
  Ref<Shelf> shelf;
  std::vector<Node> nodes;
  template <class V>
  void Fields(V& v) {
    v("value", value);
    v("shelf", shelf);
    v("nodes", nodes);
  }
};

class Shelf : public Component {
 public:
  bool open = false;
  int count = 0;
  float time = 0;
  std::string key;
  Vector2 size;
  Vector3 offset;
  Color tint;
  Kind kind = Kind::Blank;
  std::vector<float> times;
  std::vector<std::vector<int>> grid;
  template <class V>
  void Fields(V& v) {
    v("open", open);
    v("count", count);
    v("time", time);
    v("key", key);
    v("size", size);
    v("offset", offset);
    v("tint", tint);
    v("kind", kind);
    v("times", times);
    v("grid", grid);
  }
};

class Link : public Component {
 public:
  Ref<SceneObject> target;
  Ref<Shelf> shelf;
  Ref<Transform> point;
  Ref<Component> any;
  std::vector<Ref<Transform>> path;
  Node tree;
  std::vector<Kind> kinds;
  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("shelf", shelf);
    v("point", point);
    v("any", any);
    v("path", path);
    v("tree", tree);
    v("kinds", kinds);
  }
  int ExecutionOrder() const override { return -1; }
  // Reads through its references at creation, as game components do.
  void OnCreate() override {
    if (shelf.IsAlive()) shelf->count += 1;
    if (point.IsAlive()) point->SetLocalPosition(point->LocalPosition());
  }
};

class Marker : public Component {};

inline void RegisterFuzzComponents() {
  auto& registry = ComponentRegistry::Instance();
  registry.Register<Shelf>("Shelf");
  registry.Register<Link>("Link");
  registry.Register<Marker>("Marker");
}

}  // namespace fuzz
