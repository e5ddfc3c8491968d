#pragma once
// A listener callable with an identity. std::function cannot be compared, yet an event must find
// "the same listener" again to remove it; so every Action carries the identity it was made from:
//
//   Action<T>(&object, &Class::Method)   the method of that object: equal to every Action made
//                                        from the same object and the same method (the usual form);
//   Action<T>(&Function)                 a free function: equal to every Action of that function;
//   Action<T>(key, callable)             a lambda under an explicit key: equal to every Action with
//                                        the same key (the key is compared, never read through);
//   Action<T>(callable)                  a lambda with an identity of its own: only copies of this
//                                        Action are equal to it;
//   Action<T>() / nullptr                no action: an event ignores it.
//
// An Action holds plain pointers: the object of a method action must outlive every event that
// still holds the action.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Errors.h"

namespace Vellicor {

namespace detail {
// Main thread only, like every event.
inline std::uint64_t NextActionSerial() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace detail

template <class T>
class Action {
 public:
  /// No action.
  Action() = default;
  /// No action.
  Action(std::nullptr_t) {}

  /// `callable` with an identity of its own: equal only to copies of this Action.
  template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Action> && !std::is_pointer_v<std::decay_t<F>> &&
             std::invocable<std::decay_t<F>&, const T&>)
  Action(F&& callable) : call_(std::forward<F>(callable)) {
    identity_.kind = Kind::Unique;
    identity_.serial = detail::NextActionSerial();
  }

  /// `callable` identified by `key`: equal to every Action made with the same key.
  template <class F>
    requires(std::invocable<std::decay_t<F>&, const T&>)
  Action(const void* key, F&& callable) : call_(std::forward<F>(callable)) {
    identity_.kind = Kind::Keyed;
    identity_.target = key;
  }

  /// `method` called on `object`; equal to every Action made from the same object and method.
  /// Throws engine::ArgumentError for a null object. `object` must outlive the events holding it.
  template <class Obj, class Cls, class Arg>
    requires(std::derived_from<std::remove_const_t<Obj>, Cls> && std::invocable<void (Cls::*)(Arg), Obj*, const T&>)
  Action(Obj* object, void (Cls::*method)(Arg)) {
    BindMethod(static_cast<Cls*>(object), method);
  }

  /// The same for a const method.
  template <class Obj, class Cls, class Arg>
    requires(std::derived_from<std::remove_const_t<Obj>, Cls> &&
             std::invocable<void (Cls::*)(Arg) const, Obj*, const T&>)
  Action(Obj* object, void (Cls::*method)(Arg) const) {
    BindMethod(static_cast<const Cls*>(object), method);
  }

  /// A free function; equal to every Action made from the same function. A null one is no action.
  template <class Arg>
    requires(std::invocable<void (*)(Arg), const T&>)
  Action(void (*function)(Arg)) {
    if (function == nullptr) return;
    call_ = function;
    identity_.kind = Kind::Function;
    StorePointer(function);
  }

  /// False for no action.
  explicit operator bool() const { return static_cast<bool>(call_); }
  /// Calls the listener; must not be called on no action.
  void operator()(const T& value) const { call_(value); }

  /// Same identity (see the header comment); two "no action"s are equal.
  friend bool operator==(const Action& a, const Action& b) {
    const Identity& x = a.identity_;
    const Identity& y = b.identity_;
    const bool sameType = x.pointerType == y.pointerType ||
                          (x.pointerType != nullptr && y.pointerType != nullptr && *x.pointerType == *y.pointerType);
    return x.kind == y.kind && x.target == y.target && x.serial == y.serial && sameType &&
           x.pointerBytes == y.pointerBytes;
  }

 private:
  enum class Kind : unsigned char { None, Unique, Keyed, Method, Function };
  // Itanium member-function pointers are two words; the static_assert below guards other ABIs.
  using PointerBytes = std::array<unsigned char, 2 * sizeof(void*)>;
  struct Identity {
    Kind kind = Kind::None;
    const void* target = nullptr;                 // the object (Method) or the key (Keyed)
    const std::type_info* pointerType = nullptr;  // the method or function pointer's type
    PointerBytes pointerBytes{};                  // its representation
    std::uint64_t serial = 0;                     // Unique
  };

  template <class P>
  void StorePointer(P pointer) {
    static_assert(sizeof(P) <= sizeof(PointerBytes), "Vellicor::Action: this pointer type does not fit the identity");
    identity_.pointerType = &typeid(P);
    std::memcpy(identity_.pointerBytes.data(), &pointer, sizeof(P));
  }

  template <class C, class M>
  void BindMethod(C* object, M method) {
    if (object == nullptr) {
      throw engine::ArgumentError(
          "Vellicor::Action: the object of a method listener is null; pass the object whose method should listen");
    }
    call_ = [object, method](const T& value) { (object->*method)(value); };
    identity_.kind = Kind::Method;
    identity_.target = static_cast<const void*>(object);
    StorePointer(method);
  }

  std::function<void(const T&)> call_;
  Identity identity_;
};

}  // namespace Vellicor
