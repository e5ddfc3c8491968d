/*
 * Keeps two process-wide maps keyed by type, one of ready objects and one of factories, behind the
 * typed templates of the header. Those templates erase each object to shared_ptr<void> on the way
 * in and cast it back on the way out, so the key must name the exact type that was erased. The
 * name helpers serve only the warning for a type found in neither map.
 */
#include "utility/ServiceLocator.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define BOOKSHOP_HAS_CXXABI 1
#endif

#include "engine/core/Log.h"

namespace {

// Created on first use, so registration from any static initialiser is safe.
std::unordered_map<std::type_index, std::shared_ptr<void>>& InstanceDict() {
  static std::unordered_map<std::type_index, std::shared_ptr<void>> dict;
  return dict;
}

std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>>& TypeDict() {
  static std::unordered_map<std::type_index, std::function<std::shared_ptr<void>()>> dict;
  return dict;
}

std::string Demangle(const std::type_info& type) {
#ifdef BOOKSHOP_HAS_CXXABI
  int status = 0;
  // The returned buffer comes from malloc, so it is copied into a string and released with free.
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  if (status == 0 && readable != nullptr) {
    std::string name(readable);
    std::free(readable);
    return name;
  }
  std::free(readable);
#endif
  return type.name();
}

// The last name at nesting depth 0 that follows "::", with template arguments cut off:
// "ns::Box<ns::X>::Inner" -> "Inner", "(anonymous namespace)::Foo" -> "Foo", "ns::Box<int>" -> "Box".
std::string SimpleName(std::string_view full) {
  int depth = 0;
  std::size_t start = 0;
  std::size_t stop = full.size();
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == '<' || c == '(' || c == '[') {
      // In "ns::Box<ns::X>::Inner" this first puts stop at the '<'; the "::" after the '>' then
      // moves start past it and resets stop to the end, leaving "Inner".
      if (depth == 0 && c == '<') stop = i;
      ++depth;
    } else if (c == '>' || c == ')' || c == ']') {
      --depth;
    } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      start = i + 2;
      stop = full.size();
      ++i;
    }
  }
  return std::string(full.substr(start, stop - start));
}

}  // namespace

void ServiceLocator::StoreInstance(const std::type_info& type, std::shared_ptr<void> instance) {
  InstanceDict()[std::type_index(type)] = std::move(instance);
}

void ServiceLocator::StoreFactory(const std::type_info& type, Factory factory) {
  TypeDict()[std::type_index(type)] = std::move(factory);
}

std::shared_ptr<void> ServiceLocator::ResolveErased(const std::type_info& type) {
  const std::type_index key(type);
  // Stored objects win over factories, and testing for the entry rather than its value lets a
  // registered null end the search here.
  if (const auto found = InstanceDict().find(key); found != InstanceDict().end()) return found->second;
  if (const auto mapped = TypeDict().find(key); mapped != TypeDict().end()) return mapped->second();
  engine::Log::Warning("Locator: " + SimpleName(Demangle(type)) + " not found.");
  return nullptr;
}

void ServiceLocator::ResetForTests() {
  InstanceDict().clear();
  TypeDict().clear();
}
