/*
 * WriteField passes a FieldWriter to the component's Fields method, which calls back a Visit
 * overload for a declared field. The overloads for plain values forward to Set, which assigns when
 * both type and name match.
 */
#pragma once
// Writes one serialized field through a component's field declaration, bypassing its setters:
// the way bad scene data reaches a component before its creation.
#include <string_view>
#include <type_traits>

#include "engine/scene/Fields.h"

namespace ui_tests {

template <class T>
class FieldWriter final : public engine::FieldVisitor {
 public:
  FieldWriter(std::string_view name, T value) : name_(name), value_(value) {}
  void Visit(const char* n, bool& v) override { Set(n, v); }
  void Visit(const char* n, int& v) override { Set(n, v); }
  void Visit(const char* n, float& v) override { Set(n, v); }
  void Visit(const char* n, std::string& v) override { Set(n, v); }
  void Visit(const char* n, engine::Vector2& v) override { Set(n, v); }
  void Visit(const char* n, engine::Vector3& v) override { Set(n, v); }
  void Visit(const char* n, engine::Color& v) override { Set(n, v); }
  // Enums, references, lists and records are skipped, so naming such a field writes nothing.
  void VisitEnum(const char*, engine::EnumField&) override {}
  void VisitRef(const char*, engine::RefField&) override {}
  void VisitList(const char*, engine::ListField&) override {}
  void VisitRecord(const char*, engine::RecordField&) override {}

 private:
  template <class U>
  void Set(const char* n, U& v) {
    // The types must be equal, with no conversion: an int 0 never reaches a float field, and no
    // error is raised. The check has to be constexpr because Set is also instantiated for types
    // that T cannot be assigned to.
    if constexpr (std::is_same_v<U, T>)
      if (n && name_ == n) v = value_;
  }
  // Only a view, so the name's characters must outlive the writer.
  std::string_view name_;
  T value_;
};

template <class C, class T>
void WriteField(C& component, std::string_view name, T value) {
  FieldWriter<T> writer(name, value);
  component.Fields(writer);
}

}  // namespace ui_tests
