#pragma once
// Component: a behaviour attached to a scene object. The scene owns it (shared ownership);
// everything else refers to it through Ref<T>.
//
// Callbacks, in the order of the frame (see Scene.h for the whole frame):
//   OnCreate     once, synchronously inside loading, cloning, AddComponent on an active object,
//                or the first activation of an object that was inactive until then;
//   OnStart      once, before the component's first frame or fixed step, while active;
//   OnFixedStep  every fixed step while active (after start);
//   OnFrame      every frame while active (after start);
//   OnTriggerEnter / OnTriggerExit   from the physics step (colliders on the same object);
//   OnActivate / OnDeactivate        the object's effective active state changed (after creation);
//   OnDestroy    once, at the end of the frame in which its object was destroyed.
// ExecutionOrder() sorts creation at load, start and frame callbacks; ties keep scene order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Fields.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Collider;
struct ComponentType;

/// Something a component owns for its whole life (an interval timer, a subscription) and that
/// must stop when the component is destroyed.
class Disposable {
 public:
  virtual ~Disposable() = default;
  virtual void Dispose() = 0;
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// The object this component sits on; throws MissingReferenceError once destroyed.
  SceneObject& Object() const;
  Transform& GetTransform() const;
  Scene& GetScene() const;
  /// First component of class T on the same object, or nullptr.
  template <class T>
  T* GetComponent() const;

  bool IsDestroyed() const { return destroyed_; }
  bool IsAlive() const { return !destroyed_; }
  bool IsCreated() const { return created_; }
  bool IsStarted() const { return started_; }
  /// Active in the hierarchy and not destroyed.
  bool IsActiveAndAlive() const { return !destroyed_ && active_; }
  /// The registered type name, or the C++ class name when the type is not registered.
  std::string TypeName() const;
  const ComponentType* Type() const { return type_; }

  /// Ties `d` to this component's life: disposed when the component is destroyed.
  void Own(std::shared_ptr<Disposable> d);

  virtual int ExecutionOrder() const { return 0; }

  virtual void OnCreate() {}
  virtual void OnStart() {}
  // The base versions tell the scene that the class does not use them, so it stops calling
  // them: a component with no frame work costs nothing per frame. Overrides don't call them.
  virtual void OnFrame() { usesFrame_ = false; }
  virtual void OnFixedStep(float /*step*/) { usesFixedStep_ = false; }
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnDestroy() {}

  /// For Ref<T>: the shared owner of this component.
  std::weak_ptr<const void> WeakSelf() const { return weak_from_this(); }

 protected:
  Component() = default;

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  std::uint64_t sequence_ = 0;  // scene order: creation order across the scene
  int order_ = 0;                // ExecutionOrder(), read once when the component is added
  bool created_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool active_ = false;  // mirrors the object's ActiveInHierarchy, so passes need not visit it
  bool usesFrame_ = true;
  bool usesFixedStep_ = true;
  std::vector<std::shared_ptr<Disposable>> owned_;
};

}  // namespace engine
