/*
 * Checks the layout of a parsed scene document and flattens it into a ScenePlan, throwing
 * SceneLoadError at the first problem. Document handles the settings, then templates, then
 * objects; Object appends an entry, reads its pose and components, and recurses into its children,
 * so a parent's index is lower than its children's. Component instances are made last. Field
 * values are not read here: the plan keeps pointers to them inside the document, which must
 * therefore outlive the plan, and JsonFieldReader decodes them later.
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

// These lists decide which keys are accepted and also feed the spelling hints. The error messages
// spell the keys out again, so a new key has to be added in both places.
const std::vector<std::string_view> kTopLevelKeys = {"objects", "templates", "settings"};
const std::vector<std::string_view> kObjectKeys = {"id",       "name",  "tag",        "active",  "position",
                                                   "rotation", "scale", "components", "children"};
const std::vector<std::string_view> kComponentKeys = {"type", "fields"};
const std::vector<std::string_view> kSettingsKeys = {"fixedStep"};
// Bounds in seconds, both inclusive. The message in Settings repeats them as text and must change
// with them.
constexpr double kMinFixedStep = 0.001;
constexpr double kMaxFixedStep = 1.0;

// The match is exact, case included: "Name" is refused, though the hint, which ignores case, can
// suggest "name".
bool Known(const std::vector<std::string_view>& keys, const std::string& key) {
  for (std::string_view k : keys)
    if (k == key) return true;
  return false;
}

class Planner {
 public:
  Planner(const std::string& file, ScenePlan& plan) : file_(file), plan_(plan) {}

  void Document(const Json& doc) {
    if (!doc.is_object())
      Fail("expected a JSON object with \"objects\" (and optionally \"templates\" and \"settings\"), got " +
           Describe(doc));
    for (const auto& [key, value] : doc.items())
      if (!Known(kTopLevelKeys, key))
        Fail("unknown top-level key " + Quote(key) + DidYouMean(key, kTopLevelKeys) +
             "; a scene file has \"objects\", \"templates\" and \"settings\"");
    // Each section may be absent; an empty object {} yields a plan with no objects and no
    // fixedStep.
    if (auto it = doc.find("settings"); it != doc.end()) Settings(*it);
    // Templates first: they are never run, so where they stand in the creation order changes
    // nothing, and a scene object's creation callback may already clone them.
    if (auto it = doc.find("templates"); it != doc.end()) Section(*it, "templates", true);
    if (auto it = doc.find("objects"); it != doc.end()) Section(*it, "objects", false);
    MakeInstances();
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const { throw SceneLoadError(file_ + ": " + message); }

  void Settings(const Json& s) {
    if (!s.is_object()) Fail("\"settings\" must be an object, got " + Describe(s));
    for (const auto& [key, value] : s.items())
      if (!Known(kSettingsKeys, key))
        Fail("settings: unknown key " + Quote(key) + DidYouMean(key, kSettingsKeys) + "; known: \"fixedStep\"");
    if (auto it = s.find("fixedStep"); it != s.end()) {
      // The kind is tested first because get<double>() on a string throws the JSON library's own
      // exception instead of a SceneLoadError.
      if (!it->is_number() || it->get<double>() < kMinFixedStep || it->get<double>() > kMaxFixedStep)
        Fail("settings field \"fixedStep\": expected seconds from 0.001 to 1, got " + Describe(*it));
      plan_.fixedStep = SecondsToMicros(it->get<double>());
    }
  }

  void Section(const Json& list, const char* section, bool templates) {
    if (!list.is_array()) Fail(std::string("\"") + section + "\" must be an array of objects, got " + Describe(list));
    // Top-level entries have parent -1 and start at depth 1.
    for (std::size_t i = 0; i < list.size(); ++i)
      Object(list[i], std::string(section) + "[" + std::to_string(i) + "]", -1, templates, 1);
  }

  // Plans a node and then its subtree, depth first. If A has children B and C, and B has a child
  // D, the entries are A 0, B 1, D 2, C 3 with parents -1, 0, 1, 0.
  void Object(const Json& node, std::string where, std::ptrdiff_t parent, bool isTemplate, int depth) {
    if (!node.is_object()) Fail("object " + where + ": expected an object, got " + Describe(node));
    // Checked before the entry is added, which also bounds this method's recursion. With roots at
    // depth 1, exactly kMaxObjectDepth levels are allowed.
    if (depth > SceneLoader::kMaxObjectDepth)
      Fail("object " + where + ": objects nest deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) +
           " levels");
    const std::size_t index = plan_.objects.size();
    plan_.objects.emplace_back();
    PlannedObject& o = plan_.objects.back();  // valid until the children are planned
    o.where = std::move(where);
    o.parent = parent;
    o.isTemplate = isTemplate;
    // Serves the messages until the id and name are read, which ObjectLabel needs.
    const std::string unnamed = "object " + o.where;

    if (auto it = node.find("id"); it != node.end()) {
      // An empty id is refused because an empty string in the plan means that the object has none.
      if (!it->is_string() || it->get_ref<const std::string&>().empty())
        Fail(unnamed + " field \"id\": expected a non-empty string, got " + Describe(*it));
      o.id = it->get_ref<const std::string&>();
    }
    if (auto it = node.find("name"); it != node.end()) {
      if (std::string p = DecodeString(*it, o.name); !p.empty()) Fail(unnamed + " field \"name\": " + p);
    } else {
      // An object with id "pile" and no name is called "pile"; with neither it becomes "Object",
      // the name ObjectLabel treats as not given.
      o.name = o.id.empty() ? "Object" : o.id;
    }
    const std::string label = ObjectLabel(o);
    for (const auto& [key, value] : node.items())
      if (!Known(kObjectKeys, key))
        Fail(label + ": unknown key " + Quote(key) + DidYouMean(key, kObjectKeys) +
             "; an object has id, name, tag, active, position, rotation, scale, components and children");
    if (!o.id.empty()) {
      // emplace keeps the earlier entry, so on a clash `it` leads to the first user of the id.
      // Templates and scene objects share this one map, so an id cannot be used in both sections.
      auto [it, fresh] = plan_.byId.emplace(o.id, index);
      if (!fresh)
        Fail(label + ": duplicate id (used at " + plan_.objects[it->second].where + " and at " + o.where +
             "); ids must be unique in the file");
    }
    // Limited to top-level templates; an object nested inside a template may go without an id.
    if (isTemplate && parent < 0 && o.id.empty())
      Fail(label + ": missing \"id\"; a template is reached only through references to its id");

    // Reads an optional key. When it is absent, `out` keeps the default from PlannedObject, such
    // as the tag "Untagged" or a scale of 1, 1, 1.
    auto read = [&](const char* key, auto decode, auto& out) {
      if (auto it = node.find(key); it != node.end())
        if (std::string p = decode(*it, out); !p.empty()) Fail(label + " field \"" + key + "\": " + p);
    };
    read("tag", DecodeString, o.tag);
    read("active", DecodeBool, o.active);
    read("position", DecodeVector3, o.position);
    read("rotation", DecodeVector3, o.rotation);
    read("scale", DecodeVector3, o.scale);

    if (auto it = node.find("components"); it != node.end()) Components(*it, index, label);
    if (auto it = node.find("children"); it != node.end()) {
      const Json& children = *it;
      if (!children.is_array()) Fail(label + " field \"children\": expected an array of objects, got " + Describe(children));
      // Copied out before the loop: planning a child grows plan_.objects, which may move the
      // entries and leave `o` dangling. From here on the object is reached by index.
      const std::string prefix = plan_.objects[index].where + ".children[";
      for (std::size_t i = 0; i < children.size(); ++i)
        Object(children[i], prefix + std::to_string(i) + "]", static_cast<std::ptrdiff_t>(index), isTemplate,
               depth + 1);
    }
  }

  void Components(const Json& list, std::size_t objectIndex, const std::string& label) {
    if (!list.is_array()) Fail(label + " field \"components\": expected an array, got " + Describe(list));
    // This reference holds for the whole loop, since nothing is added to plan_.objects while
    // components are read. Entries keep their file order, which decides the match when a reference
    // names a type or takes the first that fits.
    auto& components = plan_.objects[objectIndex].components;
    components.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      const std::string at = label + " components[" + std::to_string(i) + "]";
      if (!entry.is_object())
        Fail(at + ": expected {\"type\": \"<component type>\", \"fields\": {...}}, got " + Describe(entry));
      auto type = entry.find("type");
      if (type == entry.end()) Fail(at + ": missing \"type\"");
      if (!type->is_string()) Fail(at + " field \"type\": expected a string, got " + Describe(*type));
      const std::string& typeName = type->get_ref<const std::string&>();
      const ComponentType* found = ComponentRegistry::Instance().Find(typeName);
      // Compared by type, and caught ahead of the general checks so that the message can point to
      // the pose keys.
      if (found && found->type == typeid(Transform))
        Fail(at + ": Transform is not a component entry; give the pose as \"position\", \"rotation\" and \"scale\"");
      if (!found) {
        const std::vector<std::string> names = ComponentRegistry::Instance().Names();
        const std::vector<std::string_view> views(names.begin(), names.end());
        // The hint is unquoted, as the last argument is false.
        Fail(at + ": unknown component type " + Quote(typeName) + DidYouMean(typeName, views, false) +
             "; a type must be registered with ComponentRegistry");
      }
      const std::string site = label + " component " + found->name;
      // Refused here so that MakeInstances can call `make` without testing it.
      if (!found->make)
        Fail(site + ": the type cannot be made from a file (it is abstract or has no default constructor)");
      // Checked after the type is resolved, so the message can name the component and not just its
      // position in the list.
      for (const auto& [key, value] : entry.items())
        if (!Known(kComponentKeys, key))
          Fail(site + ": unknown key " + Quote(key) + DidYouMean(key, kComponentKeys) +
               "; a component entry has \"type\" and \"fields\"");
      PlannedComponent c;
      c.type = found;
      if (auto fields = entry.find("fields"); fields != entry.end()) {
        if (!fields->is_object()) Fail(site + ": \"fields\" must be an object, got " + Describe(*fields));
        // An empty object is recorded like a missing one, and JsonFieldReader::Read then returns
        // at once.
        if (!fields->empty()) c.fields = &*fields;
      }
      components.push_back(std::move(c));
    }
  }

  // Only once the whole layout is accepted: a file refused for its layout constructs nothing.
  void MakeInstances() {
    for (PlannedObject& o : plan_.objects)
      for (PlannedComponent& c : o.components) {
        // A constructor's std::exception is rethrown as a SceneLoadError, so the user learns which
        // object and component type caused it.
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

// The id is preferred because it is unique in the file. Without one, the place identifies the
// object: object objects[0] named "Crate". A name given as "Object" is not shown, since it equals
// the default.
std::string ObjectLabel(const PlannedObject& object) {
  if (!object.id.empty()) return "object " + Quote(object.id);
  std::string label = "object " + object.where;
  if (object.name != "Object") label += " named " + Quote(object.name);
  return label;
}

// If planning throws, the partly built plan and the instances made so far are destroyed with it,
// and the caller receives nothing.
ScenePlan PlanScene(const Json& document, const std::string& file) {
  ScenePlan plan;
  plan.file = file;
  Planner(file, plan).Document(document);
  return plan;
}

}  // namespace engine::detail
