#pragma once
// Sets a component's serialized field by name, the way scene data does, through the component's
// own Fields declaration — so tests reach private scene fields and also prove the field's name.
//   SetSceneField(bag, "itemTypes", std::vector<ItemType>{ItemType::Money});
//   SetSceneField(book, "coverRenderers", std::vector<engine::Component*>{&cover});
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"

namespace scene_data {

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

// Writes `value` into the field called `name` (a null name matches: list elements come unnamed).
template <class T>
class FieldWriter final : public engine::FieldVisitor {
 public:
  FieldWriter(const char* name, const T& value) : name_(name), value_(value) {}
  bool Found() const { return found_; }

  void Visit(const char* n, bool& v) override { Plain(n, v); }
  void Visit(const char* n, int& v) override { Plain(n, v); }
  void Visit(const char* n, float& v) override { Plain(n, v); }
  void Visit(const char* n, std::string& v) override { Plain(n, v); }
  void Visit(const char* n, engine::Vector2& v) override { Plain(n, v); }
  void Visit(const char* n, engine::Vector3& v) override { Plain(n, v); }
  void Visit(const char* n, engine::Color& v) override { Plain(n, v); }
  void VisitEnum(const char* n, engine::EnumField& f) override {
    if constexpr (std::is_enum_v<T>)
      if (Matches(n)) f.value = static_cast<int>(value_);
  }
  void VisitRef(const char* n, engine::RefField& f) override {
    if constexpr (std::is_convertible_v<T, engine::Component*>) {
      if (Matches(n)) {
        EXPECT_TRUE(f.SetComponent(value_)) << "the component does not fit reference field " << n;
      }
    }
  }
  void VisitList(const char* n, engine::ListField& f) override {
    if constexpr (IsList<T>::value) {
      if (!Matches(n)) return;
      f.Resize(value_.size());
      for (std::size_t i = 0; i < value_.size(); ++i) {
        FieldWriter<typename T::value_type> element(nullptr, value_[i]);
        f.VisitElement(i, element);
      }
    }
  }
  void VisitRecord(const char*, engine::RecordField&) override {}

 private:
  bool Matches(const char* n) {
    const bool match = name_ == nullptr ? n == nullptr : (n != nullptr && std::string(n) == name_);
    found_ = found_ || match;
    return match;
  }
  template <class F>
  void Plain(const char* n, F& field) {
    if constexpr (std::is_same_v<F, T>)
      if (Matches(n)) field = value_;
  }

  const char* name_;
  const T& value_;
  bool found_ = false;
};

}  // namespace scene_data

template <class C, class T>
void SetSceneField(C& component, const char* name, const T& value) {
  scene_data::FieldWriter<T> writer(name, value);
  component.Fields(writer);
  EXPECT_TRUE(writer.Found()) << "no serialized field '" << name << "' of a matching kind";
}
