#pragma once
// The field visitor that reads a component's "fields" object, in two passes over the same
// declaration (Fields(V&)):
//   Decode — before anything is created: checks every value against its field's kind, every
//            reference against the plan, refuses keys the declaration does not name, and writes
//            the values into the detached instance;
//   Bind   — once the objects exist: points the reference fields at the created objects and
//            components (nothing else is written again).
// Decode throws SceneLoadError naming the file, the object, the component and the field path
// ("entries[1].target"); Bind never fails on a plan Decode accepted.
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/serialization/detail/ScenePlan.h"

namespace engine::detail {

class JsonFieldReader final : public FieldVisitor {
 public:
  enum class Mode { Decode, Bind };

  /// `created` (Bind only) holds the object made for each entry of `plan.objects`.
  JsonFieldReader(Mode mode, const ScenePlan& plan, std::span<SceneObject* const> created = {});

  /// Reads `component.fields` into `component.instance` (of `object`).
  void Read(const PlannedObject& object, const PlannedComponent& component);

  void Visit(const char* name, bool& v) override;
  void Visit(const char* name, int& v) override;
  void Visit(const char* name, float& v) override;
  void Visit(const char* name, std::string& v) override;
  void Visit(const char* name, Vector2& v) override;
  void Visit(const char* name, Vector3& v) override;
  void Visit(const char* name, Color& v) override;
  void VisitEnum(const char* name, EnumField& f) override;
  void VisitRef(const char* name, RefField& f) override;
  void VisitList(const char* name, ListField& f) override;
  void VisitRecord(const char* name, RecordField& f) override;

 private:
  struct Record {
    const JsonValue* object;
    std::size_t declaredFrom;  // this record's names in declared_ start here
    std::size_t matched = 0;   // distinct declared names found in `object`
  };
  struct Segment {
    const char* name;   // null for a list index
    std::size_t index;
  };

  /// The value of field `name` (or the pending list element when `name` is null), its path
  /// pushed; null when the file does not give the field (nothing is pushed then).
  const JsonValue* Enter(const char* name);
  void Leave() { path_.pop_back(); }
  template <class T, class Decode>
  void Value(const char* name, T& out, Decode decode);
  void ReadRecord(const JsonValue& object, RecordField* record, const ComponentType* type, Component* component);
  void DecodeRef(const JsonValue& value, RefField& f);
  void BindRef(const JsonValue& value, RefField& f);
  std::string TargetName(const RefField& f) const;
  [[noreturn]] void Fail(const std::string& problem) const;

  Mode mode_;
  const ScenePlan& plan_;
  std::span<SceneObject* const> created_;
  const PlannedObject* object_ = nullptr;
  const PlannedComponent* component_ = nullptr;
  std::vector<Record> records_;
  // Every field name the declarations of the open records visited, innermost record last: one
  // array for all of them, so a record costs no allocation of its own.
  std::vector<const char*> declared_;
  std::vector<Segment> path_;
  const JsonValue* element_ = nullptr;
};

}  // namespace engine::detail
