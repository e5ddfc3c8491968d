/*
 * Drives a component's own field declaration over its JSON object and matches names as the
 * declaration visits them. Read starts ReadRecord, the declaration calls back into the visit
 * methods, and lists and records recurse from there. The stacks records_, declared_ and path_ grow
 * on the way in and shrink on the way out; a throw leaves them as they stand, and the next Read
 * clears them. A component must pass Decode before it is read in Bind, since Bind follows
 * references without checking them again.
 */
#include "engine/serialization/detail/JsonFieldReader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/scene/Transform.h"
#include "engine/serialization/SceneLoadError.h"
#include "engine/serialization/SceneLoader.h"
#include "engine/serialization/detail/CloseNames.h"
#include "engine/serialization/detail/JsonValues.h"

namespace engine::detail {
namespace {

constexpr const char* kRefShape = "expected {\"ref\": \"<id>\"} (with \"component\": \"<type>\" if needed) or null";

// With several components of one type name the first in plan order wins. DecodeRef and BindRef
// both choose through here, so the component checked is the one bound.
const PlannedComponent* FirstNamed(const PlannedObject& o, std::string_view typeName) {
  for (const PlannedComponent& c : o.components)
    if (c.type->name == typeName) return &c;
  return nullptr;
}

// Transform is written by hand because it is not an entry of `components`; an object with one
// Light gives "Transform, Light".
std::string ComponentList(const PlannedObject& o) {
  std::string list = "Transform";
  for (const PlannedComponent& c : o.components) list += ", " + c.type->name;
  return list;
}

}  // namespace

// Keeps a reference to the plan and a view of `created`, so both must outlive the reader.
JsonFieldReader::JsonFieldReader(Mode mode, const ScenePlan& plan, std::span<SceneObject* const> created)
    : mode_(mode), plan_(plan), created_(created) {}

// A component without fields keeps the values its instance already has. The resets let one reader
// serve many components, even after an earlier Read threw halfway.
void JsonFieldReader::Read(const PlannedObject& object, const PlannedComponent& component) {
  if (!component.fields) return;
  object_ = &object;
  component_ = &component;
  records_.clear();
  declared_.clear();
  path_.clear();
  element_ = nullptr;
  ReadRecord(*component.fields, nullptr, component.type, component.instance.get());
}

// Reads either a nested record or, when `record` is null, the top level of a component through
// `type` and `component`.
void JsonFieldReader::ReadRecord(const JsonValue& object, RecordField* record, const ComponentType* type,
                                 Component* component) {
  // The path length is the depth, and list indexes count too: a record at "waves[2]" is entered at
  // depth 2. The check comes before the recursion it limits.
  if (path_.size() >= static_cast<std::size_t>(SceneLoader::kMaxFieldDepth))
    Fail("fields nest deeper than " + std::to_string(SceneLoader::kMaxFieldDepth) + " levels");
  records_.push_back({&object, declared_.size(), 0});
  if (record) record->VisitFields(*this);
  else type->visitFields(*component, *this);
  const std::size_t declaredFrom = records_.back().declaredFrom;
  // Keys are unique within an object, so fewer matches than members means at least one undeclared
  // key, and the search below cannot come back null. With only "speed" declared, {"speed": 1,
  // "sped": 2} gives 1 against 2.
  if (mode_ == Mode::Decode && records_.back().matched < object.Size()) {
    const std::vector<std::string_view> names(declared_.begin() + static_cast<std::ptrdiff_t>(declaredFrom),
                                              declared_.end());
    const JsonValue* unknown = FirstUnknownMember(
        object, [&](std::string_view key) { return std::find(names.begin(), names.end(), key) != names.end(); });
    const std::string_view key = unknown->Key();
    path_.push_back({key.data(), 0});  // keys are kept NUL-terminated
    std::string hint = DidYouMean(key, names);
    if (hint.empty() && names.empty()) hint = "; there are no serialized fields here";
    else if (hint.empty()) {
      hint = "; the fields here are ";
      for (std::size_t i = 0; i < names.size(); ++i) hint += (i ? ", " : "") + std::string(names[i]);
    }
    Fail("unknown field" + hint);
  }
  // Drops this record's names so that the enclosing record's names are again the tail of
  // declared_.
  declared_.resize(declaredFrom);
  records_.pop_back();
}

// A list element is handed out once and pushes nothing, because VisitList has already pushed its
// index; callers therefore call Leave only for a named field.
const JsonValue* JsonFieldReader::Enter(const char* name) {
  if (!name) {
    const JsonValue* element = element_;
    element_ = nullptr;
    return element;
  }
  Record& r = records_.back();
  bool seen = false;
  if (mode_ == Mode::Decode) {
    const auto mine = declared_.begin() + static_cast<std::ptrdiff_t>(r.declaredFrom);
    // A name visited twice must count once. Otherwise "speed" visited twice would make 2 matches
    // in {"speed": 1, "sped": 2} and the unknown key would pass.
    seen = std::any_of(mine, declared_.end(), [&](const char* d) { return std::strcmp(d, name) == 0; });
    // Recorded even when the file lacks the field, so the hints for an unknown key can offer it.
    if (!seen) declared_.push_back(name);
  }
  const JsonValue* value = r.object->Find(name);
  if (!value) return nullptr;
  if (!seen) ++r.matched;
  path_.push_back({name, 0});
  return value;
}

// `decode` returns an empty string on success and the problem otherwise. A field the file does not
// give leaves `out` untouched.
template <class T, class Decode>
void JsonFieldReader::Value(const char* name, T& out, Decode decode) {
  if (mode_ == Mode::Bind) return;  // written by Decode already
  const JsonValue* j = Enter(name);
  if (!j) return;
  if (std::string problem = decode(*j, out); !problem.empty()) Fail(problem);
  if (name) Leave();
}

void JsonFieldReader::Visit(const char* name, bool& v) { Value(name, v, DecodeBool); }
void JsonFieldReader::Visit(const char* name, int& v) { Value(name, v, DecodeInt); }
void JsonFieldReader::Visit(const char* name, float& v) { Value(name, v, DecodeFloat); }
void JsonFieldReader::Visit(const char* name, std::string& v) { Value(name, v, DecodeString); }
void JsonFieldReader::Visit(const char* name, Vector2& v) { Value(name, v, DecodeVector2); }
void JsonFieldReader::Visit(const char* name, Vector3& v) { Value(name, v, DecodeVector3); }
void JsonFieldReader::Visit(const char* name, Color& v) { Value(name, v, DecodeColor); }
void JsonFieldReader::VisitEnum(const char* name, EnumField& f) { Value(name, f, DecodeEnum); }

void JsonFieldReader::VisitRef(const char* name, RefField& f) {
  const JsonValue* j = Enter(name);
  if (!j) return;
  if (mode_ == Mode::Decode) DecodeRef(*j, f);
  else BindRef(*j, f);
  if (name) Leave();
}

// Bind walks lists as well, since references may sit inside the elements, but it must not resize
// what Decode filled.
void JsonFieldReader::VisitList(const char* name, ListField& f) {
  const JsonValue* j = Enter(name);
  if (!j) return;
  if (!j->IsArray()) Fail("expected a list (an array), got " + Describe(*j));
  if (mode_ == Mode::Decode) {
    // An element's index adds a level, so the limit is tested before resizing; this also stops
    // lists nested directly in lists, which never reach ReadRecord.
    if (path_.size() >= static_cast<std::size_t>(SceneLoader::kMaxFieldDepth))
      Fail("fields nest deeper than " + std::to_string(SceneLoader::kMaxFieldDepth) + " levels");
    f.Resize(j->Size());
  }
  const std::size_t n = std::min(f.Size(), j->Size());
  for (std::size_t i = 0; i < n; ++i) {
    path_.push_back({nullptr, i});
    element_ = &(*j)[i];
    f.VisitElement(i, *this);
    // In Bind a plain value returns before Enter takes the element, so the pointer is cleared here
    // rather than left for a later visit.
    element_ = nullptr;
    path_.pop_back();
  }
  if (name) Leave();
}

void JsonFieldReader::VisitRecord(const char* name, RecordField& f) {
  const JsonValue* j = Enter(name);
  if (!j) return;
  if (!j->IsObject()) Fail("expected an object of fields, got " + Describe(*j));
  ReadRecord(*j, &f, nullptr, nullptr);
  if (name) Leave();
}

// Checks a reference against the plan alone. A field that targets an object, or accepts a
// Transform, is not set here, because that target is only reached through `created_` in Bind.
void JsonFieldReader::DecodeRef(const JsonValue& value, RefField& f) {
  if (value.IsNull()) {
    f.Clear();
    return;
  }
  if (!value.IsObject()) Fail(std::string(kRefShape) + ", got " + Describe(value));
  if (const JsonValue* unknown =
          FirstUnknownMember(value, [](std::string_view key) { return key == "ref" || key == "component"; }))
    Fail("unknown key " + Quote(unknown->Key()) + " in a reference; " + kRefShape);
  const JsonValue* ref = value.Find("ref");
  if (!ref) Fail(std::string("missing \"ref\"; ") + kRefShape);
  if (!ref->IsString()) Fail("\"ref\" must be an object id (a string), got " + Describe(*ref));
  const std::string id(ref->String());
  auto target = plan_.byId.find(id);
  if (target == plan_.byId.end()) {
    std::vector<std::string_view> ids;
    ids.reserve(plan_.byId.size());
    for (const auto& [known, index] : plan_.byId) ids.push_back(known);
    // Sorted so the candidates have the same order however the map iterates.
    std::sort(ids.begin(), ids.end());
    Fail("no object has the id " + Quote(id) + DidYouMean(id, ids));
  }
  const PlannedObject& o = plan_.objects[target->second];
  std::optional<std::string_view> typeName;
  if (const JsonValue* c = value.Find("component")) {
    if (!c->IsString()) Fail("\"component\" must be a component type name (a string), got " + Describe(*c));
    typeName = c->String();
  }
  if (f.TargetsObject()) {
    if (typeName) Fail("the field refers to a scene object, not to a component; remove \"component\"");
    return;
  }
  // Every object has a Transform first; only a field of that type (or of any component) takes it.
  const bool transformFits = f.TargetType() == typeid(Transform) || f.TargetType() == typeid(Component);
  if (typeName) {
    // Handled by name because FirstNamed would not find it among the planned components.
    if (*typeName == "Transform") {
      if (!transformFits) Fail("Transform on " + ObjectLabel(o) + " is not a " + TargetName(f));
      return;
    }
    const PlannedComponent* named = FirstNamed(o, *typeName);
    if (!named) Fail(ObjectLabel(o) + " has no component " + Quote(*typeName) + "; it has " + ComponentList(o));
    // Only the first component of that name is tried; a wrong type is an error, not a reason to
    // search on.
    if (!f.SetComponent(named->instance.get())) Fail(std::string(*typeName) + " on " + ObjectLabel(o) + " is not a " + TargetName(f));
    return;
  }
  if (transformFits) return;
  for (const PlannedComponent& c : o.components)
    if (f.SetComponent(c.instance.get())) return;  // the type test, on the detached instance
  Fail(ObjectLabel(o) + " has no component of type " + TargetName(f) + "; it has " + ComponentList(o));
}

// Relies on Decode having accepted the same value: the id lookup, "ref" and the named component
// are used without a check.
void JsonFieldReader::BindRef(const JsonValue& value, RefField& f) {
  if (value.IsNull()) {
    f.Clear();
    return;
  }
  const std::size_t index = plan_.byId.at(std::string(value.Find("ref")->String()));
  // `created_` runs parallel to `plan_.objects`, so one index serves both.
  SceneObject* object = created_[index];
  const PlannedObject& o = plan_.objects[index];
  bool bound = false;
  const JsonValue* c = value.Find("component");
  if (f.TargetsObject() || !c) {
    bound = f.SetObject(object);  // a component field takes the object's first component of its type
  } else if (c->String() == "Transform") {
    bound = f.SetComponent(&object->GetTransform());
  } else {
    // Binds to the planned instance itself, so the plan must still hold that pointer during Bind.
    bound = f.SetComponent(FirstNamed(o, c->String())->instance.get());
  }
  if (!bound) Fail("the reference accepted by validation found no target (a loader fault)");
}

// Falls back to the field's own type name when the registry does not know the type.
std::string JsonFieldReader::TargetName(const RefField& f) const {
  const ComponentType* type = ComponentRegistry::Instance().Find(f.TargetType());
  return type ? type->name : f.TargetTypeName();
}

// Needs object_ and component_, so it may run only inside Read. A dot goes before a name unless it
// comes first, never before an index: "waves", 2, "spawn" becomes waves[2].spawn.
void JsonFieldReader::Fail(const std::string& problem) const {
  std::string message = plan_.file + ": " + ObjectLabel(*object_) + " component " + component_->type->name;
  if (!path_.empty()) {
    std::string path;
    for (const Segment& s : path_) {
      if (s.name) {
        if (!path.empty()) path += '.';
        path += s.name;
      } else {
        path += "[" + std::to_string(s.index) + "]";
      }
    }
    message += " field " + Quote(path);
  }
  throw SceneLoadError(message + ": " + problem);
}

}  // namespace engine::detail
