#pragma once
// One registry maps component type names to a factory and the type's field declaration.
// Adding a component type to the game means registering it (each layer has one function that
// registers all of its types); loading, cloning and error messages then know it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"  // Ref<> fields need the object to instantiate

namespace engine {

struct ComponentType {
  std::string name;
  std::type_index type;
  std::function<std::shared_ptr<Component>()> make;
  std::function<void(Component&, FieldVisitor&)> visitFields;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  /// Registers T under `name` (the name the scene file uses). Registering the same type again
  /// is harmless; a name already taken by another type is an ArgumentError.
  template <class T>
  void Register(const std::string& name);

  const ComponentType* Find(const std::string& name) const;
  const ComponentType* Find(std::type_index type) const;
  /// Every registered name, sorted (for "did you mean" messages and docs).
  std::vector<std::string> Names() const;

 private:
  void Add(ComponentType type);
  std::map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::unordered_map<std::type_index, const ComponentType*> byType_;
};

namespace detail {
template <class T, class = void>
struct HasComponentFields : std::false_type {};
template <class T>
struct HasComponentFields<T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<FieldVisitor&>()))>>
    : std::true_type {};
}  // namespace detail

template <class T>
void ComponentRegistry::Register(const std::string& name) {
  static_assert(std::is_base_of_v<Component, T>, "Register<T>: T must derive from engine::Component");
  ComponentType type{name, typeid(T), nullptr, nullptr};
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    type.make = [] { return std::shared_ptr<Component>(std::make_shared<T>()); };
  type.visitFields = [](Component& c, FieldVisitor& v) {
    if constexpr (detail::HasComponentFields<T>::value) static_cast<T&>(c).Fields(v);
  };
  Add(std::move(type));
}

}  // namespace engine
