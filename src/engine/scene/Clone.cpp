// Cloning a template: the subtree is copied object by object, each component made fresh by its
// registered factory, then the serialized fields are copied through the field declaration:
// captured from the source onto a tape, replayed onto the copy. References that point into the
// cloned subtree are remapped to the copy; references outside it are kept.
#include <unordered_map>
#include <variant>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

// A reference as captured: the object it leads to and, for a component reference, the component on
// it. A null component tells ApplyVisitor to handle it as an object reference.
struct RefValue {
  SceneObject* object = nullptr;
  Component* component = nullptr;
  bool set = false;
};
// A type of its own, so that a list's length on the tape cannot be read back as an int field.
struct ListSize {
  std::size_t size;
};
using TapeValue = std::variant<bool, int, float, std::string, Vector2, Vector3, Color, RefValue, ListSize>;

// Writes field values to the tape in declaration order, without their names. Position alone ties a
// value to its field, so ApplyVisitor must visit the same fields in the same order. A list holding
// 4, 7 and 9 becomes ListSize{3}, 4, 7, 9.
class CaptureVisitor final : public FieldVisitor {
 public:
  std::vector<TapeValue> tape;
  void Visit(const char*, bool& v) override { tape.emplace_back(v); }
  void Visit(const char*, int& v) override { tape.emplace_back(v); }
  void Visit(const char*, float& v) override { tape.emplace_back(v); }
  void Visit(const char*, std::string& v) override { tape.emplace_back(v); }
  void Visit(const char*, Vector2& v) override { tape.emplace_back(v); }
  void Visit(const char*, Vector3& v) override { tape.emplace_back(v); }
  void Visit(const char*, Color& v) override { tape.emplace_back(v); }
  void VisitEnum(const char*, EnumField& f) override { tape.emplace_back(f.value); }
  void VisitRef(const char*, RefField& f) override {
    tape.emplace_back(RefValue{f.Object(), f.TargetComponent(), f.IsSet()});
  }
  void VisitList(const char*, ListField& f) override {
    tape.emplace_back(ListSize{f.Size()});
    for (std::size_t i = 0; i < f.Size(); ++i) f.VisitElement(i, *this);
  }
  // A record puts no entry of its own on the tape, only those of its fields.
  void VisitRecord(const char*, RecordField& f) override { f.VisitFields(*this); }
};

// Reads the tape from front to back into the copy's fields. It keeps references to the tape and
// the map, so both must outlive it.
class ApplyVisitor final : public FieldVisitor {
 public:
  ApplyVisitor(const std::vector<TapeValue>& tape, const std::unordered_map<const SceneObject*, SceneObject*>& map)
      : tape_(tape), map_(map) {}
  void Visit(const char*, bool& v) override { v = Next<bool>(); }
  void Visit(const char*, int& v) override { v = Next<int>(); }
  void Visit(const char*, float& v) override { v = Next<float>(); }
  void Visit(const char*, std::string& v) override { v = Next<std::string>(); }
  void Visit(const char*, Vector2& v) override { v = Next<Vector2>(); }
  void Visit(const char*, Vector3& v) override { v = Next<Vector3>(); }
  void Visit(const char*, Color& v) override { v = Next<Color>(); }
  void VisitEnum(const char*, EnumField& f) override { f.value = Next<int>(); }
  void VisitRef(const char*, RefField& f) override {
    const RefValue r = Next<RefValue>();
    // Clearing also removes any target the fresh component's constructor may have set.
    if (!r.object) {
      f.Clear();
      return;
    }
    auto it = map_.find(r.object);
    if (it == map_.end()) {  // outside the cloned subtree: keep pointing at the original
      if (r.component) f.SetComponent(r.component);
      else f.SetObject(r.object);
      return;
    }
    SceneObject* copy = it->second;
    if (!r.component) {
      f.SetObject(copy);
      return;
    }
    // Components are matched by index: copyOne adds them in source order, so the one at index 2 of
    // the source has its counterpart at index 2 of the copy. This needs the Transform to sit at
    // the same index in both.
    const auto& sourceComponents = r.object->Components();
    for (std::size_t i = 0; i < sourceComponents.size(); ++i)
      if (sourceComponents[i].get() == r.component) {
        f.SetComponent(copy->Components()[i].get());
        return;
      }
    f.Clear();
  }
  void VisitList(const char*, ListField& f) override {
    const std::size_t n = Next<ListSize>().size;
    // The list needs its final length before the loop, because VisitElement writes into existing
    // elements.
    f.Resize(n);
    for (std::size_t i = 0; i < n; ++i) f.VisitElement(i, *this);
  }
  void VisitRecord(const char*, RecordField& f) override { f.VisitFields(*this); }

 private:
  template <class T>
  T Next() {
    // A visit out of step with the capture throws: at() past the end of the tape, std::get on a
    // value of another kind.
    return std::get<T>(tape_.at(pos_++));
  }
  const std::vector<TapeValue>& tape_;
  const std::unordered_map<const SceneObject*, SceneObject*>& map_;
  std::size_t pos_ = 0;
};

// Checks the whole subtree before Clone creates anything, so an unregistered component cannot
// leave a partial copy behind.
void CheckRegistered(const SceneObject& o) {
  for (const auto& c : o.Components()) {
    // Transforms need no factory here: the new object brings its own, and copyOne copies the local
    // pose by hand.
    if (dynamic_cast<const Transform*>(c.get())) continue;
    const ComponentType* type = c->Type();
    // A registered type can still lack a factory: Register leaves make empty for abstract classes
    // and those without a default constructor.
    if (!type || !type->make)
      throw ArgumentError("Clone: component " + c->TypeName() + " on '" + o.Name() +
                          "' is not registered with a factory; register it in its layer's component list");
  }
  for (const auto& child : o.Children()) CheckRegistered(*child);
}

}  // namespace

SceneObject& Scene::Clone(const SceneObject& source, const CloneParams& params) {
  if (source.IsDestroyed()) throw ArgumentError("Clone: the source object '" + source.Name() + "' has been destroyed");
  if (params.parent && params.parent->IsDestroyed()) throw MissingReferenceError("Clone: the parent given for a copy of '" + source.Name() + "' has been destroyed");
  CheckRegistered(source);

  std::unordered_map<const SceneObject*, SceneObject*> map;
  std::vector<std::pair<Component*, Component*>> pairs;
  BeginBatch();
  // Closes the batch when the copy fails half-way; a failure of the callbacks then cannot leave
  // this destructor (it would end the program), and the first failure goes on to the caller.
  struct BatchGuard {
    Scene& s;
    bool open = true;
    ~BatchGuard() {
      if (!open) return;
      try {
        s.EndBatch();
      } catch (...) {
      }
    }
  } guard{*this};

  // Copies one object (inactive while it is built, so nothing is created half-made).
  auto copyOne = [&](const SceneObject& src, Transform* parent) -> SceneObject& {
    SceneObject& dst = CreateObject(src.Name(), parent);
    dst.SetTag(src.Tag());
    dst.activeSelf_ = src.ActiveSelf();
    dst.RecomputeActive(parent ? parent->Object().ActiveInHierarchy() : true);
    const Transform& st = src.GetTransform();
    Transform& dt = dst.GetTransform();
    dt.SetLocalPosition(st.LocalPosition());
    dt.SetLocalRotation(st.LocalRotation());
    dt.SetLocalScale(st.LocalScale());
    map[&src] = &dst;
    for (const auto& c : src.Components()) {
      if (dynamic_cast<const Transform*>(c.get())) continue;
      auto fresh = c->Type()->make();
      Component& added = dst.AddComponent(std::move(fresh));
      pairs.emplace_back(c.get(), &added);
    }
    return dst;
  };

  // Depth first, so children keep sibling order.
  std::vector<std::pair<const SceneObject*, Transform*>> stack{{&source, params.parent}};
  SceneObject* root = nullptr;
  while (!stack.empty()) {
    auto [src, parent] = stack.back();
    stack.pop_back();
    SceneObject& dst = copyOne(*src, parent);
    if (!root) root = &dst;
    const auto& children = src->Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(it->get(), &dst.GetTransform());
  }
  if (params.position) root->GetTransform().SetPosition(*params.position);
  if (params.rotation) root->GetTransform().SetRotation(*params.rotation);

  for (auto& [src, dst] : pairs) {
    CaptureVisitor capture;
    src->Type()->visitFields(*src, capture);
    ApplyVisitor apply(capture.tape, map);
    dst->Type()->visitFields(*dst, apply);
  }
  guard.open = false;
  EndBatch();  // the copy's creation callbacks; running out of memory there reaches the caller
  return *root;
}

}  // namespace engine
