/*
 * Walks a parsed scene document and flattens its object trees into the list of a ScenePlan,
 * throwing SceneLoadError at the first fault. Document reads the settings, then sends templates
 * and objects through Section to Object, which records one object, has Components check its
 * component entries and calls itself for each child. The steps share the growing plan: parents are
 * referred to by index, and ids are collected in one map for the whole file. Component instances
 * are made in a last pass, after the walk has succeeded.
 */
#include "engine/serialization/detail/ScenePlanner.h"

#include <exception>
#include <string_view>

#include "engine/scene/Transform.h"
#include "engine/serialization/SceneLoadError.h"
#include "engine/serialization/SceneLoader.h"
#include "engine/serialization/detail/CloseNames.h"
#include "engine/serialization/detail/JsonValues.h"

namespace engine::detail {
namespace {

// These lists decide which keys are accepted and also feed the spelling suggestions. A key added
// here but not read below would be accepted and silently ignored; the error texts that enumerate
// the keys are written by hand and need the same change.
const std::vector<std::string_view> kTopLevelKeys = {"objects", "templates", "settings"};
const std::vector<std::string_view> kObjectKeys = {"id",       "name",  "tag",        "active",  "position",
                                                   "rotation", "scale", "components", "children"};
const std::vector<std::string_view> kComponentKeys = {"type", "fields"};
const std::vector<std::string_view> kSettingsKeys = {"fixedStep"};
// Bounds in seconds, both inclusive. The message in Settings repeats them as text.
constexpr double kMinFixedStep = 0.001;
constexpr double kMaxFixedStep = 1.0;

// The member of `object` with the first key (in sorted order) that `keys` does not hold, or null.
const JsonValue* FirstUnknown(const JsonValue& object, const std::vector<std::string_view>& keys) {
  return FirstUnknownMember(object, [&](std::string_view key) {
    for (std::string_view k : keys)
      if (k == key) return true;
    return false;
  });
}

class Planner {
 public:
  // Keeps references to both arguments, so the file name and the plan must outlive the planner.
  Planner(const std::string& file, ScenePlan& plan) : file_(file), plan_(plan) {}

  void Document(const JsonValue& doc) {
    if (!doc.IsObject())
      Fail("expected a JSON object with \"objects\" (and optionally \"templates\" and \"settings\"), got " +
           Describe(doc));
    // Checked before any section is read: since every section is optional, a misspelt "object"
    // would otherwise pass as an empty scene.
    if (const JsonValue* unknown = FirstUnknown(doc, kTopLevelKeys)) {
      const std::string_view key = unknown->Key();
      Fail("unknown top-level key " + Quote(key) + DidYouMean(key, kTopLevelKeys) +
           "; a scene file has \"objects\", \"templates\" and \"settings\"");
    }
    if (const JsonValue* s = doc.Find("settings")) Settings(*s);
    // Templates first: they are never run, so where they stand in the creation order changes
    // nothing, and a scene object's creation callback may already clone them.
    if (const JsonValue* t = doc.Find("templates")) Section(*t, "templates", true);
    if (const JsonValue* o = doc.Find("objects")) Section(*o, "objects", false);
    MakeInstances();
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw SceneLoadError(file_ + ": " + message); }

  void Settings(const JsonValue& s) {
    if (!s.IsObject()) Fail("\"settings\" must be an object, got " + Describe(s));
    if (const JsonValue* unknown = FirstUnknown(s, kSettingsKeys)) {
      const std::string_view key = unknown->Key();
      Fail("settings: unknown key " + Quote(key) + DidYouMean(key, kSettingsKeys) + "; known: \"fixedStep\"");
    }
    // Without this key plan_.fixedStep stays empty, so a reader of the plan can tell "not given"
    // from a value.
    if (const JsonValue* step = s.Find("fixedStep")) {
      if (!step->IsNumber() || step->Number() < kMinFixedStep || step->Number() > kMaxFixedStep)
        Fail("settings field \"fixedStep\": expected seconds from 0.001 to 1, got " + Describe(*step));
      plan_.fixedStep = SecondsToMicros(step->Number());
    }
  }

  // Starts each tree of the section: entry 2 of "objects" gets the place "objects[2]", parent -1
  // (a root) and depth 1.
  void Section(const JsonValue& list, const char* section, bool templates) {
    if (!list.IsArray()) Fail(std::string("\"") + section + "\" must be an array of objects, got " + Describe(list));
    for (std::size_t i = 0; i < list.Size(); ++i)
      Object(list[i], std::string(section) + "[" + std::to_string(i) + "]", -1, templates, 1);
  }

  // Appends the object before going into its children, so a parent's index is always smaller than
  // its children's. For A with children B and C, followed by D, the list is A, B, C, D with
  // parents -1, 0, 0, -1.
  void Object(const JsonValue& node, std::string where, std::ptrdiff_t parent, bool isTemplate, int depth) {
    if (!node.IsObject()) Fail("object " + where + ": expected an object, got " + Describe(node));
    // Roots count as level 1, so exactly kMaxObjectDepth levels are accepted. The test also bounds
    // this function's own recursion.
    if (depth > SceneLoader::kMaxObjectDepth)
      Fail("object " + where + ": objects nest deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) +
           " levels");
    // The index stays usable for the whole call, whereas appending children may reallocate the
    // vector and leave `o` dangling.
    const std::size_t index = plan_.objects.size();
    plan_.objects.emplace_back();
    PlannedObject& o = plan_.objects.back();  // valid until the children are planned
    o.where = std::move(where);
    o.parent = parent;
    o.isTemplate = isTemplate;
    // Messages are put together only when one is needed: most files have no fault.
    auto unnamed = [&] { return "object " + o.where; };

    // The id and the name come first because the label in all later messages is built from them;
    // until then a fault is reported by its place in the file.
    if (const JsonValue* id = node.Find("id")) {
      if (!id->IsString() || id->String().empty())
        Fail(unnamed() + " field \"id\": expected a non-empty string, got " + Describe(*id));
      o.id = id->String();
    }
    if (const JsonValue* name = node.Find("name")) {
      if (std::string p = DecodeString(*name, o.name); !p.empty()) Fail(unnamed() + " field \"name\": " + p);
    } else {
      // The default name is the id, so an object with id "pile" and no name is called "pile".
      o.name = o.id.empty() ? "Object" : o.id;
    }
    const std::string label = ObjectLabel(o);
    if (const JsonValue* unknown = FirstUnknown(node, kObjectKeys)) {
      const std::string_view key = unknown->Key();
      Fail(label + ": unknown key " + Quote(key) + DidYouMean(key, kObjectKeys) +
           "; an object has id, name, tag, active, position, rotation, scale, components and children");
    }
    if (!o.id.empty()) {
      // Templates and scene objects share this map, so "crate" cannot be used in both sections.
      // emplace keeps the first entry on a repeat, which lets the message give both places.
      auto [it, fresh] = plan_.byId.emplace(o.id, index);
      if (!fresh)
        Fail(label + ": duplicate id (used at " + plan_.objects[it->second].where + " and at " + o.where +
             "); ids must be unique in the file");
    }
    // Only the root of a template needs an id; objects nested in it may go without.
    if (isTemplate && parent < 0 && o.id.empty())
      Fail(label + ": missing \"id\"; a template is reached only through references to its id");

    // An absent key leaves `out` untouched, so the defaults of PlannedObject stand: tag
    // "Untagged", active, scale 1, 1, 1.
    auto read = [&](const char* key, auto decode, auto& out) {
      if (const JsonValue* value = node.Find(key))
        if (std::string p = decode(*value, out); !p.empty()) Fail(label + " field \"" + key + "\": " + p);
    };
    read("tag", DecodeString, o.tag);
    read("active", DecodeBool, o.active);
    read("position", DecodeVector3, o.position);
    read("rotation", DecodeVector3, o.rotation);
    read("scale", DecodeVector3, o.scale);

    if (const JsonValue* components = node.Find("components")) Components(*components, index, label);
    if (const JsonValue* found = node.Find("children")) {
      const JsonValue& children = *found;
      if (!children.IsArray()) Fail(label + " field \"children\": expected an array of objects, got " + Describe(children));
      // Copied out before the loop, through the index and not `o`, because the first child may
      // already move the objects. With i = 2 the place becomes "objects[0].children[2]".
      const std::string prefix = plan_.objects[index].where + ".children[";
      for (std::size_t i = 0; i < children.Size(); ++i)
        Object(children[i], prefix + std::to_string(i) + "]", static_cast<std::ptrdiff_t>(index), isTemplate,
               depth + 1);
    }
  }

  void Components(const JsonValue& list, std::size_t objectIndex, const std::string& label) {
    if (!list.IsArray()) Fail(label + " field \"components\": expected an array, got " + Describe(list));
    // This reference holds for the whole function because nothing here appends to plan_.objects.
    auto& components = plan_.objects[objectIndex].components;
    components.reserve(list.Size());
    for (std::size_t i = 0; i < list.Size(); ++i) {
      const JsonValue& entry = list[i];
      auto at = [&] { return label + " components[" + std::to_string(i) + "]"; };
      if (!entry.IsObject())
        Fail(at() + ": expected {\"type\": \"<component type>\", \"fields\": {...}}, got " + Describe(entry));
      const JsonValue* type = entry.Find("type");
      if (!type) Fail(at() + ": missing \"type\"");
      if (!type->IsString()) Fail(at() + " field \"type\": expected a string, got " + Describe(*type));
      const std::string typeName(type->String());
      // The plan keeps this pointer, so the registry's entry must stay in place for as long as the
      // plan is used.
      const ComponentType* found = ComponentRegistry::Instance().Find(typeName);
      // Every planned object already carries a pose, so a Transform entry is turned away with a
      // hint to the pose keys.
      if (found && found->type == typeid(Transform))
        Fail(at() + ": Transform is not a component entry; give the pose as \"position\", \"rotation\" and \"scale\"");
      if (!found) {
        const std::vector<std::string> names = ComponentRegistry::Instance().Names();
        // The views point into `names`, which therefore has to stay alive until the message is
        // built.
        const std::vector<std::string_view> views(names.begin(), names.end());
        Fail(at() + ": unknown component type " + Quote(typeName) + DidYouMean(typeName, views, false) +
             "; a type must be registered with ComponentRegistry");
      }
      auto site = [&] { return label + " component " + found->name; };
      // Refused during the walk, so MakeInstances can call `make` on every planned component
      // without testing it again.
      if (!found->make)
        Fail(site() + ": the type cannot be made from a file (it is abstract or has no default constructor)");
      if (const JsonValue* unknown = FirstUnknown(entry, kComponentKeys)) {
        const std::string_view key = unknown->Key();
        Fail(site() + ": unknown key " + Quote(key) + DidYouMean(key, kComponentKeys) +
             "; a component entry has \"type\" and \"fields\"");
      }
      PlannedComponent c;
      c.type = found;
      if (const JsonValue* fields = entry.Find("fields")) {
        if (!fields->IsObject()) Fail(site() + ": \"fields\" must be an object, got " + Describe(*fields));
        // An empty "fields" object is treated like a missing one: the pointer stays null.
        // Otherwise it points into the document, without a copy.
        if (fields->Size() > 0) c.fields = fields;
      }
      components.push_back(std::move(c));
    }
  }

  // Only once the whole layout is accepted: a file refused for its layout constructs nothing.
  void MakeInstances() {
    for (PlannedObject& o : plan_.objects)
      for (PlannedComponent& c : o.components) {
        // A constructor's exception is rethrown as a SceneLoadError that names the object and the
        // component type. Anything not derived from std::exception passes through unchanged.
        try {
          c.instance = c.type->make();
        } catch (const std::exception& e) {
          Fail(ObjectLabel(o) + " component " + c.type->name + ": its constructor failed: " + e.what());
        }
      }
  }

  const std::string& file_;
  ScenePlan& plan_;
};

}  // namespace

std::string ObjectLabel(const PlannedObject& object) {
  if (!object.id.empty()) return "object " + Quote(object.id);
  std::string label = "object " + object.where;
  // "Object" is the default name and adds nothing, so it is left out, even when the file spells it
  // out.
  if (object.name != "Object") label += " named " + Quote(object.name);
  return label;
}

ScenePlan PlanScene(const JsonValue& document, const std::string& file) {
  ScenePlan plan;
  plan.file = file;
  // If this throws, the local plan is destroyed with the instances it holds, and the caller gets
  // no partial result.
  Planner(file, plan).Document(document);
  return plan;
}

}  // namespace engine::detail
