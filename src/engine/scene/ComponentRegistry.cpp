/*
 * Holds the process-wide table of component types under two indexes: the one by name owns the
 * entries, the one by class only points at them. Add fills both together and nothing removes an
 * entry, so a pointer from Find stays valid as long as the registry.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Errors.h"
#include "engine/scene/Transform.h"

namespace engine {

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && raw) ? raw : type.name();
  // The demangler allocates its result with malloc, hence free; on failure raw is null, which free
  // accepts.
  std::free(raw);
  return name;
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry = [] {
    ComponentRegistry r;
    r.Register<Transform>("Transform");
    return r;
  }();
  return registry;
}

void ComponentRegistry::Add(ComponentType type) {
  auto byName = byName_.find(type.name);
  if (byName != byName_.end()) {
    // The same name and class again is a harmless repeat; the same name for another class throws.
    if (byName->second->type == type.type) return;
    throw ArgumentError("Component type name '" + type.name + "' is already registered for another class (" +
                        byName->second->type.name() + "); pick another name");
  }
  if (byType_.count(type.type)) return;  // one name per class: the first registration stands
  auto owned = std::make_unique<ComponentType>(std::move(type));
  // Must come before the move below, which leaves owned empty; the entry itself stays at the same
  // address.
  byType_.emplace(owned->type, owned.get());
  byName_.emplace(owned->name, std::move(owned));
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, _] : byName_) names.push_back(name);
  return names;
}

// An empty result means no member has this value; if several share it, the first listed wins.
std::string_view EnumField::NameOf(int v) const {
  for (const auto& [value, name] : names)
    if (value == v) return name;
  return {};
}

// Needs an exact match, and leaves out untouched when it returns false.
bool EnumField::FromName(std::string_view name, int& out) const {
  for (const auto& [value, text] : names)
    if (text == name) {
      out = value;
      return true;
    }
  return false;
}

}  // namespace engine
