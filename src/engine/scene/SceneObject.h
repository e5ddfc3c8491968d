#pragma once
// SceneObject: a named, tagged node of the scene with a transform, children and components.
// The scene owns every object (parents own their children); use Ref<SceneObject> to refer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  /// Own active flag, as set.
  bool ActiveSelf() const { return activeSelf_; }
  /// Effective state: active itself and every ancestor active.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Activating an object whose components were never created creates them now (scene order);
  /// deactivating stops its frame and fixed-step callbacks and ends its trigger overlaps silently.
  void SetActive(bool active);

  Transform& GetTransform() const;
  Scene& GetScene() const;
  SceneObject* Parent() const { return parent_; }
  const std::vector<std::shared_ptr<SceneObject>>& Children() const { return children_; }

  /// Adds a new component of class T. On an active object outside a load batch its creation
  /// callback runs before this returns.
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  /// Adds an already constructed component (the registry's factories use this).
  Component& AddComponent(std::shared_ptr<Component> component);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// First T on this object or below it (depth first, sibling order), active or not.
  template <class T>
  T* GetComponentInChildren() const;
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

  /// Marks this object to survive Scene::UnloadAll (roots only).
  void KeepAcrossLoads() { keepAcrossLoads_ = true; }
  bool IsKeptAcrossLoads() const { return keepAcrossLoads_; }
  /// A template object: kept apart from the live scene, never created or run, only cloned.
  bool IsTemplate() const { return isTemplate_; }

  /// True once the object has been destroyed (after the end of the frame of its Destroy).
  bool IsDestroyed() const { return destroyed_; }
  /// True from the Destroy call on.
  bool IsDestroyRequested() const { return destroyRequested_; }
  /// Called once when the object is destroyed (the cancellation signal of its lifetime).
  /// Returns an id for RemoveDestroyListener. Runs at once when it was destroyed already.
  int AddDestroyListener(std::function<void()> listener);
  void RemoveDestroyListener(int id);

  /// Unique within the process; stable for the object's life.
  std::uint64_t Id() const { return id_; }
  std::weak_ptr<const void> WeakSelf() const { return weak_from_this(); }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  explicit SceneObject(Scene& scene, std::string name);
  void CheckAlive(const char* what) const;
  void RecomputeActive(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool keepAcrossLoads_ = false;
  bool isTemplate_ = false;
  bool destroyRequested_ = false;
  bool destroyed_ = false;
  std::uint64_t id_;
  SceneObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  std::vector<std::pair<int, std::function<void()>>> destroyListeners_;
  int nextListenerId_ = 1;
};

// --- templates -------------------------------------------------------------------------------

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from engine::Component");
  auto component = std::make_shared<T>(std::forward<Args>(args)...);
  T& ref = *component;
  AddComponent(std::shared_ptr<Component>(std::move(component)));
  return ref;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren() const {
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_)
    if (T* t = child->GetComponentInChildren<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return Object().GetComponent<T>();
}

namespace detail {

template <class T>
class RefFieldOf final : public RefField {
 public:
  explicit RefFieldOf(Ref<T>& ref) : ref_(ref) {}
  bool TargetsObject() const override { return std::is_same_v<T, SceneObject>; }
  std::type_index TargetType() const override { return typeid(T); }
  std::string TargetTypeName() const override { return DemangledTypeName(typeid(T)); }
  bool IsSet() const override { return ref_.IsSet(); }
  SceneObject* Object() const override {
    T* t = ref_.TryGet();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) return t;
    else return &t->Object();
  }
  Component* TargetComponent() const override {
    if constexpr (std::is_same_v<T, SceneObject>) return nullptr;
    else return ref_.TryGet();
  }
  bool SetObject(SceneObject* object) override {
    if (!object) { ref_.Reset(); return true; }
    if constexpr (std::is_same_v<T, SceneObject>) {
      ref_ = Ref<T>(object);
      return true;
    } else {
      T* t = object->GetComponent<T>();
      if (!t) return false;
      ref_ = Ref<T>(t);
      return true;
    }
  }
  bool SetComponent(Component* component) override {
    if (!component) { ref_.Reset(); return true; }
    if constexpr (std::is_same_v<T, SceneObject>) {
      ref_ = Ref<T>(&component->Object());
      return true;
    } else {
      T* t = dynamic_cast<T*>(component);
      if (!t) return false;
      ref_ = Ref<T>(t);
      return true;
    }
  }
  void Clear() override { ref_.Reset(); }
  const void* Address() const override { return &ref_; }

 private:
  Ref<T>& ref_;
};

}  // namespace detail
}  // namespace engine
