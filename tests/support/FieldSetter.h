/*
 * Gives tests by-name access to component fields by passing a visitor to the component's Fields
 * method. The visitor is offered every declared field and acts where both name and type fit, then
 * reports through found; the free functions at the end turn a miss into std::logic_error. Lists
 * are handled by a nested visitor per element, and records by visiting their fields with the same
 * visitor.
 */
#pragma once
// Sets one serialized field of a component through its field declaration, as the scene file does:
// private scene-data fields become reachable from tests without widening the class.
//   SetField(gameSystem, "buildNavMesh", true);
//   SetRef(gameSystem, "moneyText", label);          // a component
//   SetRef(gameSystem, "loadingCanvas", object);     // a scene object
#include <string_view>
#include <vector>
#include <type_traits>

#include "engine/scene/SceneObject.h"

namespace testing_support {

template <class T>
class FieldSetter;

// Lets the list overloads test for a vector at compile time, so value_type and size() are never
// instantiated for plain types.
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
class FieldSetter final : public engine::FieldVisitor {
 public:
  FieldSetter(std::string_view name, const T& value) : name_(name), value_(value) {}
  bool found = false;
  void Visit(const char* n, bool& v) override { Set(n, v); }
  void Visit(const char* n, int& v) override { Set(n, v); }
  void Visit(const char* n, float& v) override { Set(n, v); }
  void Visit(const char* n, std::string& v) override { Set(n, v); }
  void Visit(const char* n, engine::Vector2& v) override { Set(n, v); }
  void Visit(const char* n, engine::Vector3& v) override { Set(n, v); }
  void Visit(const char* n, engine::Color& v) override { Set(n, v); }
  // Enum fields travel as int, so any enum type is accepted here; only the name is compared.
  void VisitEnum(const char* n, engine::EnumField& f) override {
    if constexpr (std::is_enum_v<T>)
      if (Matches(n)) f.value = static_cast<int>(value_), found = true;
  }
  void VisitRef(const char* n, engine::RefField& f) override {
    if (!Matches(n)) return;
    // The result of the assignment becomes found, so a target the field turns down makes SetRef
    // throw just like an unknown name.
    if constexpr (std::is_same_v<T, engine::SceneObject*>) found = f.SetObject(value_);
    else if constexpr (std::is_convertible_v<T, engine::Component*>) found = f.SetComponent(value_);
  }
  void VisitList(const char* n, engine::ListField& f) override {
    if constexpr (IsVector<T>::value) {
      if (!Matches(n)) return;
      // The list takes the length of the given vector, so old elements beyond it are dropped and
      // an empty vector empties the field.
      f.Resize(value_.size());
      for (std::size_t i = 0; i < value_.size(); ++i) {
        // The element setter gets an empty name because it matches on the null name that list
        // elements are visited with.
        FieldSetter<typename T::value_type> element({}, value_[i]);
        element.listElement_ = true;
        f.VisitElement(i, element);
      }
      found = true;
    }
  }
  // The record's own name is ignored and its fields are matched by their bare names, so a name
  // used both outside and inside a record is set in both places.
  void VisitRecord(const char*, engine::RecordField& f) override { f.VisitFields(*this); }

 private:
  // The null check comes first because comparing a string_view with a null pointer is undefined
  // behaviour.
  bool Matches(const char* n) const { return listElement_ ? n == nullptr : (n && name_ == n); }
  template <class U>
  void Set(const char* n, U& v) {
    // Types must be identical, with no conversion: SetField(c, "speed", 2) deduces int and will
    // not match a float field, so it throws; pass 2.0f. Text has to be passed as a std::string.
    if constexpr (std::is_same_v<U, T>)
      if (Matches(n)) v = value_, found = true;
  }
  std::string_view name_;
  T value_;

 public:
  // Public because the setter for a vector and the setter for its element are different classes,
  // and the former has to set this on the latter.
  bool listElement_ = false;  // visiting one element of a list (elements have no name)
};

/// Reads one plain field (or a list of them) through the field declaration.
template <class T>
class FieldGetter final : public engine::FieldVisitor {
 public:
  explicit FieldGetter(std::string_view name, bool listElement = false) : name_(name), listElement_(listElement) {}
  bool found = false;
  T value{};
  void Visit(const char* n, bool& v) override { Get(n, v); }
  void Visit(const char* n, int& v) override { Get(n, v); }
  void Visit(const char* n, float& v) override { Get(n, v); }
  void Visit(const char* n, std::string& v) override { Get(n, v); }
  void Visit(const char* n, engine::Vector2& v) override { Get(n, v); }
  void Visit(const char* n, engine::Vector3& v) override { Get(n, v); }
  void Visit(const char* n, engine::Color& v) override { Get(n, v); }
  void VisitEnum(const char* n, engine::EnumField& f) override {
    if constexpr (std::is_enum_v<T>)
      if (Matches(n)) value = static_cast<T>(f.value), found = true;
  }
  // References are not readable this way, so GetField on one ends in its exception.
  void VisitRef(const char*, engine::RefField&) override {}
  void VisitList(const char* n, engine::ListField& f) override {
    if constexpr (IsVector<T>::value) {
      if (!Matches(n)) return;
      // Starts afresh on each match, so if two lists share the name, the later one wins.
      value.clear();
      for (std::size_t i = 0; i < f.Size(); ++i) {
        FieldGetter<typename T::value_type> element({}, true);
        f.VisitElement(i, element);
        value.push_back(element.value);
      }
      found = true;
    }
  }
  void VisitRecord(const char*, engine::RecordField& f) override { f.VisitFields(*this); }

 private:
  bool Matches(const char* n) const { return listElement_ ? n == nullptr : (n && name_ == n); }
  template <class U>
  void Get(const char* n, U& v) {
    if constexpr (std::is_same_v<U, T>)
      if (Matches(n)) value = v, found = true;
  }
  std::string_view name_;
  bool listElement_;
};

// T cannot be deduced from the arguments, so callers spell it out, as in GetField<int>(component,
// "count"). The result is a copy and does not follow later changes to the field.
template <class T, class C>
T GetField(C& component, std::string_view name) {
  FieldGetter<T> getter(name);
  component.Fields(getter);
  if (!getter.found) throw std::logic_error("GetField: no field named " + std::string(name) + " of that type");
  return getter.value;
}

template <class C, class T>
void SetField(C& component, std::string_view name, const T& value) {
  FieldSetter<T> setter(name, value);
  component.Fields(setter);
  if (!setter.found) throw std::logic_error("SetField: no field named " + std::string(name));
}

// A SceneObject is passed on as itself and anything else as a Component pointer, so a target of an
// unrelated type fails to compile. Only the address is handed over, so the caller keeps ownership
// of the target.
template <class C, class T>
void SetRef(C& component, std::string_view name, T& target) {
  using Target = std::conditional_t<std::is_same_v<T, engine::SceneObject>, engine::SceneObject*, engine::Component*>;
  FieldSetter<Target> setter(name, static_cast<Target>(&target));
  component.Fields(setter);
  if (!setter.found) throw std::logic_error("SetRef: no reference field named " + std::string(name) + " of that type");
}

}  // namespace testing_support

using testing_support::GetField;
using testing_support::SetField;
using testing_support::SetRef;
