#pragma once
// Ref<T>: the one way scene objects and components refer to each other.
//
// A Ref is weak: it never keeps its target alive. Reading through a Ref whose target was
// destroyed (at the end of the frame its Destroy was asked in) or was never set throws
// MissingReferenceError instead of touching freed memory. `IsAlive()` is the destroyed-object
// test. T is SceneObject or a class derived from Component.
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Errors.h"

namespace engine {

std::string DemangledTypeName(const std::type_info& type);

/// Throws the MissingReferenceError of a read through `ref`, a Ref<`target`> that was never set.
/// When `ref` is a serialized field of a component of the current scene, the message names the
/// object, the component and the field, as the scene loader does.
[[noreturn]] void ThrowNeverSet(const void* ref, const std::type_info& target);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Refers to `target`, which must be owned by the scene (AddComponent / CreateObject made it).
  Ref(T& target) { Set(&target); }
  Ref(T* target) { Set(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) { Set(other.TryGet()); }

  /// True while the target exists and has not been destroyed.
  bool IsAlive() const { return ptr_ && !owner_.expired() && !ptr_->IsDestroyed(); }
  /// True when the Ref was set at all (alive or not).
  bool IsSet() const { return ptr_ != nullptr; }
  explicit operator bool() const { return IsAlive(); }

  /// The target; throws MissingReferenceError when it is destroyed or was never set.
  T& Get() const {
    if (!ptr_) ThrowNeverSet(this, typeid(T));
    if (owner_.expired() || ptr_->IsDestroyed())
      throw MissingReferenceError("The " + DemangledTypeName(typeid(T)) +
                                  " has been destroyed but something is still trying to access it.");
    return *ptr_;
  }
  T* operator->() const { return &Get(); }
  T& operator*() const { return Get(); }
  /// The target while alive, else nullptr. Never throws.
  T* TryGet() const { return IsAlive() ? ptr_ : nullptr; }
  /// The raw pointer as set, alive or not; for identity only (never dereference a dead one).
  T* Raw() const { return ptr_; }

  void Reset() { ptr_ = nullptr; owner_.reset(); }
  bool operator==(const Ref& o) const { return ptr_ == o.ptr_; }
  bool operator!=(const Ref& o) const { return ptr_ != o.ptr_; }
  bool operator==(const T* p) const { return ptr_ == p; }

 private:
  void Set(T* target) {
    ptr_ = target;
    owner_ = target ? target->WeakSelf() : std::weak_ptr<const void>{};
  }
  T* ptr_ = nullptr;
  std::weak_ptr<const void> owner_;
};

}  // namespace engine
