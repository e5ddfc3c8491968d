// The error of a read through a Ref that was never set. A Ref does not know where it lives, so the
// error looks for it among the serialized fields of the current scene's components: only on this
// failure path, so the Ref stays as small as a pointer and a weak owner.
#include <string>
#include <string_view>

#include "engine/core/Errors.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Visits a component's fields and records the path of the field that is `wanted` ("bag",
// "seekPositions[1]", "items[0].Template").
class FieldFinder final : public FieldVisitor {
 public:
  explicit FieldFinder(const void* wanted) : wanted_(wanted) {}
  bool Found() const { return !found_.empty(); }
  const std::string& Path() const { return found_; }

  void Visit(const char*, bool&) override {}
  void Visit(const char*, int&) override {}
  void Visit(const char*, float&) override {}
  void Visit(const char*, std::string&) override {}
  void Visit(const char*, Vector2&) override {}
  void Visit(const char*, Vector3&) override {}
  void Visit(const char*, Color&) override {}
  void VisitEnum(const char*, EnumField&) override {}
  void VisitRef(const char* name, RefField& f) override {
    if (Found() || f.Address() != wanted_) return;
    Enter(name);
    found_ = path_;
  }
  void VisitList(const char* name, ListField& f) override {
    if (Found()) return;
    const std::size_t outer = path_.size();
    Enter(name);
    const std::size_t base = path_.size();
    for (std::size_t i = 0; i < f.Size() && !Found(); ++i) {
      path_.resize(base);
      path_ += "[" + std::to_string(i) + "]";
      f.VisitElement(i, *this);
    }
    path_.resize(outer);
  }
  void VisitRecord(const char* name, RecordField& f) override {
    if (Found()) return;
    const std::size_t outer = path_.size();
    Enter(name);
    f.VisitFields(*this);
    path_.resize(outer);
  }

 private:
  // A list element comes with no name: the index just written stands for it.
  void Enter(const char* name) {
    if (!name) return;
    if (!path_.empty()) path_ += '.';
    path_ += name;
  }

  const void* wanted_;
  std::string path_;
  std::string found_;
};

struct FieldOwner {
  const Component* component = nullptr;
  std::string path;
};

void Search(const SceneObject& object, const void* ref, FieldOwner& out) {
  for (const auto& c : object.Components()) {
    if (!c->Type() || !c->Type()->visitFields) continue;
    FieldFinder finder(ref);
    c->Type()->visitFields(*c, finder);
    if (finder.Found()) {
      out = {c.get(), finder.Path()};
      return;
    }
  }
  for (const auto& child : object.Children()) {
    Search(*child, ref, out);
    if (out.component) return;
  }
}

// "a BoxCollider", "an Image", "a SceneObject": the name the scene file uses where there is one.
std::string TargetName(const std::type_info& target) {
  std::string name;
  if (const ComponentType* type = ComponentRegistry::Instance().Find(target)) name = type->name;
  else name = DemangledTypeName(target);
  if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
  const bool vowel = !name.empty() && std::string_view("AEIOUaeiou").find(name.front()) != std::string_view::npos;
  return (vowel ? "an " : "a ") + name;
}

}  // namespace

void ThrowNeverSet(const void* ref, const std::type_info& target) {
  FieldOwner owner;
  if (const Scene* scene = Scene::TryCurrent())
    for (const auto& root : scene->Roots()) {
      Search(*root, ref, owner);
      if (owner.component) break;
    }
  if (!owner.component) throw MissingReferenceError("A reference to " + DemangledTypeName(target) + " was never set.");
  throw MissingReferenceError("object \"" + owner.component->Object().Name() + "\" component " +
                              owner.component->TypeName() + " field \"" + owner.path + "\": the reference to " +
                              TargetName(target) + " was never set; give it one in the scene");
}

}  // namespace engine
