#pragma once
// Serialized fields. A component declares its fields once:
//
//   template <class V> void Fields(V& v) { v("maxCount", maxCount); v("bag", bag); }
//
// and registers its type (ComponentRegistry). The same declaration loads the scene file,
// copies fields when a template is cloned and names fields in error messages. V is always a
// FieldVisitor; `operator()` sorts each field into one of the value kinds below.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;
class Component;

/// Names of an enumeration's members, for the scene file and error messages.
/// Specialise with ENGINE_ENUM_NAMES(Type, {Type::A, "A"}, ...) at namespace scope of `engine`.
template <class E>
struct EnumNames;

#define ENGINE_ENUM_NAMES(Type, ...)                                                    \
  template <>                                                                           \
  struct engine::EnumNames<Type> {                                                      \
    static constexpr std::pair<Type, const char*> kValues[] = {__VA_ARGS__};            \
  };

class FieldVisitor;

/// An enumeration field seen as an integer plus its member names.
struct EnumField {
  int value = 0;
  std::vector<std::pair<int, std::string_view>> names;
  /// The member name of `value`, or empty when it names no member.
  std::string_view NameOf(int v) const;
  bool FromName(std::string_view name, int& out) const;
};

/// A reference field (Ref<SceneObject> or Ref<SomeComponent>).
class RefField {
 public:
  virtual ~RefField() = default;
  virtual bool TargetsObject() const = 0;       ///< Ref<SceneObject>
  virtual std::type_index TargetType() const = 0;
  virtual std::string TargetTypeName() const = 0;
  virtual SceneObject* Object() const = 0;      ///< the object referred to (or carrying the component)
  virtual Component* TargetComponent() const = 0;
  virtual bool IsSet() const = 0;
  /// Points the field at `object` (for a component ref: its first component of the field's type).
  /// Returns false when the object lacks such a component.
  virtual bool SetObject(SceneObject* object) = 0;
  /// Points the field at `component`; false when it is not of the field's type.
  virtual bool SetComponent(Component* component) = 0;
  virtual void Clear() = 0;
  /// The Ref itself, for identity (which field a failing read came from).
  virtual const void* Address() const = 0;
};

/// A list field: size, resize, and a way to visit one element.
class ListField {
 public:
  virtual ~ListField() = default;
  virtual std::size_t Size() const = 0;
  virtual void Resize(std::size_t n) = 0;
  virtual void VisitElement(std::size_t i, FieldVisitor& v) = 0;
};

/// A nested plain record with its own Fields declaration.
class RecordField {
 public:
  virtual ~RecordField() = default;
  virtual void VisitFields(FieldVisitor& v) = 0;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Visit(const char* name, bool& v) = 0;
  virtual void Visit(const char* name, int& v) = 0;
  virtual void Visit(const char* name, float& v) = 0;
  virtual void Visit(const char* name, std::string& v) = 0;
  virtual void Visit(const char* name, Vector2& v) = 0;
  virtual void Visit(const char* name, Vector3& v) = 0;
  virtual void Visit(const char* name, Color& v) = 0;
  virtual void VisitEnum(const char* name, EnumField& f) = 0;
  virtual void VisitRef(const char* name, RefField& f) = 0;
  virtual void VisitList(const char* name, ListField& f) = 0;
  virtual void VisitRecord(const char* name, RecordField& f) = 0;

  /// Sorts a field into its kind. List elements are visited with a null name.
  template <class T>
  void operator()(const char* name, T& value);
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T, class = void>
struct HasFields : std::false_type {};
template <class T>
struct HasFields<T, std::void_t<decltype(std::declval<T&>().Fields(std::declval<FieldVisitor&>()))>>
    : std::true_type {};

// Defined in SceneObject.h, which knows SceneObject and Component: a component header with
// Ref<> fields includes SceneObject.h (or Scene.h).
template <class T>
class RefFieldOf;

template <class T>
class ListFieldOf final : public ListField {
 public:
  explicit ListFieldOf(std::vector<T>& list) : list_(list) {}
  std::size_t Size() const override { return list_.size(); }
  void Resize(std::size_t n) override { list_.resize(n); }
  void VisitElement(std::size_t i, FieldVisitor& v) override { v(nullptr, list_[i]); }

 private:
  std::vector<T>& list_;
};

template <class T>
class RecordFieldOf final : public RecordField {
 public:
  explicit RecordFieldOf(T& record) : record_(record) {}
  void VisitFields(FieldVisitor& v) override { record_.Fields(v); }

 private:
  T& record_;
};

}  // namespace detail

template <class E>
EnumField MakeEnumField(E value) {
  EnumField f;
  f.value = static_cast<int>(value);
  for (const auto& [member, text] : EnumNames<E>::kValues) f.names.emplace_back(static_cast<int>(member), text);
  return f;
}

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, Vector2> ||
                std::is_same_v<T, Vector3> || std::is_same_v<T, Color>) {
    Visit(name, value);
  } else if constexpr (std::is_enum_v<T>) {
    EnumField f = MakeEnumField(value);
    VisitEnum(name, f);
    value = static_cast<T>(f.value);
  } else if constexpr (detail::IsRef<T>::value) {
    detail::RefFieldOf<typename detail::IsRef<T>::Target> f(value);
    VisitRef(name, f);
  } else if constexpr (detail::IsVector<T>::value) {
    detail::ListFieldOf<typename T::value_type> f(value);
    VisitList(name, f);
  } else if constexpr (detail::HasFields<T>::value) {
    detail::RecordFieldOf<T> f(value);
    VisitRecord(name, f);
  } else {
    static_assert(sizeof(T) == 0, "This field type has no serialized form; see engine/scene/Fields.h");
  }
}

}  // namespace engine
