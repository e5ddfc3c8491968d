#pragma once
// A registry of services keyed by exact type: code registers an object (or a concrete type to make
// on demand) under a type, and any other code asks for that type without knowing where it comes
// from. Class-wide state only; main thread only, no locking.
//
// Types are identified by std::type_index, so an entry for a base class serves neither its derived
// classes nor the other way round. Entries are only added or replaced.
//
// A type that nothing registered answers nullptr and the warning "Locator: <Name> not found.", where
// <Name> is the class's own name as the compiler spells it, without namespaces, enclosing classes or
// template arguments (ns::Box<int>::Inner gives "Inner").
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

class ServiceLocator {
 public:
  ServiceLocator() = delete;

  /// Stores `instance` under T, replacing any earlier object for T; a null instance is stored too.
  /// The registry shares ownership of the object from now on.
  template <class T>
  static void Register(std::shared_ptr<T> instance) {
    static_assert(std::is_class_v<T>, "ServiceLocator::Register<T>: T must be a class or an interface");
    StoreInstance(typeid(T), std::shared_ptr<void>(std::move(instance)));
  }

  /// Maps TContract to TConcrete, replacing any earlier mapping: each Resolve<TContract>() that finds
  /// no object makes a new default-constructed TConcrete. A TConcrete that is not a TContract is
  /// accepted; resolving then makes one and answers nullptr.
  template <class TContract, class TConcrete>
  static void Register() {
    static_assert(std::is_class_v<TContract>,
                  "ServiceLocator::Register<TContract, TConcrete>: TContract must be a class or an interface");
    static_assert(std::is_default_constructible_v<TConcrete> && !std::is_abstract_v<TConcrete>,
                  "ServiceLocator::Register<TContract, TConcrete>: TConcrete must be a concrete class with a "
                  "public parameterless constructor");
    StoreFactory(typeid(TContract), []() -> std::shared_ptr<void> {
      auto made = std::make_shared<TConcrete>();
      if constexpr (std::is_convertible_v<TConcrete*, TContract*>) {
        // Erase the TContract view of the object, which is what Resolve<TContract> casts back to.
        return std::shared_ptr<TContract>(std::move(made));
      } else {
        return nullptr;
      }
    });
  }

  /// The object registered under T; else a new object of the type mapped to T (a fresh one per call,
  /// not kept; a failing constructor throws to the caller); else nullptr and the warning line. A null
  /// object or a mapped type that is not a T gives nullptr without a log line.
  template <class T>
  static std::shared_ptr<T> Resolve() {
    static_assert(std::is_class_v<T>, "ServiceLocator::Resolve<T>: T must be a class or an interface");
    return std::static_pointer_cast<T>(ResolveErased(typeid(T)));
  }

  /// Forgets every entry; for tests only (the game never removes one).
  static void ResetForTests();

 private:
  using Factory = std::function<std::shared_ptr<void>()>;

  static void StoreInstance(const std::type_info& type, std::shared_ptr<void> instance);
  static void StoreFactory(const std::type_info& type, Factory factory);
  // The stored pointer always points at the T view of the object registered for `type`.
  static std::shared_ptr<void> ResolveErased(const std::type_info& type);
};
