#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serialization/SceneLoader.h"
#include "engine/serialization/TestComponents.h"
#include "support/SceneFixture.h"

using namespace engine;
using namespace serialization_test;

namespace {

// One table row, and one test case. The rows are independent: each is loaded into a scene of its
// own.
struct BadFile {
  // Becomes the last part of the test's name, so it must be unique in the table and consist of
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  std::string text;
  // Compared for equality, so a change to the loader's wording, even to its punctuation, has to be
  // repeated here. It starts with shop.json, the name the test passes to LoadText.
  std::string message;  // the whole message, exactly
};

// A file with one object "pile" whose TestCrate has `fields`.
std::string CrateFields(const std::string& fields) {
  // The argument is the inside of a JSON object, without its braces: "count": 2.5 ends up as
  // "fields": {"count": 2.5}. It is inserted as it stands, so a value of the wrong type or a
  // repeated key reaches the loader unchanged. The second literal closes what the first leaves
  // open.
  return R"({"objects": [{"id": "pile", "components": [{"type": "TestCrate", "fields": {)" + fields + "}}]}]}";
}

// Objects "player" (a TestCrate), "door" (no components) and "desk", whose TestLinker has `fields`.
std::string LinkerFields(const std::string& fields) {
  // The three objects give references something to hit or miss: player has a TestCrate, door has
  // just its Transform, and desk holds the fields under test and can be a target itself. The
  // messages name these ids and list these components, so changing the objects here changes the
  // expected texts too.
  return R"({"objects": [
    {"id": "player", "components": [{"type": "TestCrate"}]},
    {"id": "door"},
    {"id": "desk", "components": [{"type": "TestLinker", "fields": {)" +
         fields + "}}]}]}";
}

// Objects nested `levels` deep, each the only child of the one above.
std::string NestedObjects(int levels) {
  // For two levels the result is {"objects": [{"name": "n", "children": [{"name": "n"}]}]}. The
  // objects have a name but no id, so messages must locate them by path.
  std::string text = R"({"objects": [)";
  // The first object opens directly in the top list; each later one first opens a children list in
  // the object above it.
  for (int i = 0; i < levels; ++i) text += i ? R"(, "children": [{"name": "n")" : R"({"name": "n")";
  // Closing runs from the inside out. The innermost object has no children list and needs a brace
  // alone; the others close their list first.
  for (int i = 0; i < levels; ++i) text += i ? "]}" : "}";
  return text + "]}";
}

// "k<first>": 0, ... "k<last>": 0, counting up or down: more members than an object's keys are
// compared one by one for.
std::string ManyKeys(int first, int last) {
  std::string keys;
  for (int i = first;; i += first < last ? 1 : -1) {
    keys += (keys.empty() ? "\"k" : ", \"k") + std::to_string(i) + "\": 0";
    if (i == last) break;
  }
  return keys;
}

// Gives the path of the deepest object that NestedObjects makes for the same number of levels. For
// 3 it is objects[0].children[0].children[0]; for the 101 used below, objects[0] is followed by
// 100 child steps.
std::string NestedObjectsWhere(int levels) {
  std::string where = "objects[0]";
  for (int i = 1; i < levels; ++i) where += ".children[0]";
  return where;
}

const std::vector<BadFile>& BadFiles() {
  static const std::vector<BadFile> files = {
      // The text itself.
      {"SyntaxErrorWithLineAndColumn", "{\n  \"objects\": [\n    {\"id\": \"a\" \"name\": \"b\"}\n  ]\n}",
       "shop.json: line 3, column 21: invalid JSON: syntax error while parsing object - unexpected string literal; "
       "expected '}'"},
      {"EmptyText", "", "shop.json: line 1, column 1: invalid JSON: syntax error while parsing value - unexpected end "
                        "of input; expected '[', '{', or a literal"},
      {"RepeatedKey", CrateFields(R"("count": 1, "count": 2)"),
       "shop.json: the key \"count\" appears twice in one JSON object; keep one of them"},
      {"RepeatedKeyAmongManyMembers", CrateFields(ManyKeys(0, 19) + R"(, "k18": 1)"),
       "shop.json: the key \"k18\" appears twice in one JSON object; keep one of them"},
      {"NestedTooDeep", std::string(600, '[') + std::string(600, ']'),
       "shop.json: invalid JSON: nested deeper than 512 levels"},
      {"NestedOneLevelTooDeep", std::string(513, '[') + std::string(513, ']'),
       "shop.json: invalid JSON: nested deeper than 512 levels"},
      {"NestedAsDeepAsAllowed", std::string(512, '[') + std::string(512, ']'),
       "shop.json: expected a JSON object with \"objects\" (and optionally \"templates\" and \"settings\"), got an "
       "array of 1"},
      {"NotAnObjectAtTheTop", "[]",
       "shop.json: expected a JSON object with \"objects\" (and optionally \"templates\" and \"settings\"), got an "
       "array of 0"},
      {"UnknownTopLevelKey", R"({"object": []})",
       "shop.json: unknown top-level key \"object\" (did you mean \"objects\"?); a scene file has \"objects\", "
       "\"templates\" and \"settings\""},
      // Objects.
      {"ObjectThatIsNoObject", R"({"objects": [{"id": "a", "children": [7]}]})",
       "shop.json: object objects[0].children[0]: expected an object, got 7"},
      {"ObjectsNestedTooDeep", NestedObjects(101),
       "shop.json: object " + NestedObjectsWhere(101) + ": objects nest deeper than 100 levels"},
      {"UnknownObjectKey", R"({"objects": [{"id": "pile", "positon": [0, 0, 0]}]})",
       "shop.json: object \"pile\": unknown key \"positon\" (did you mean \"position\"?); an object has id, name, "
       "tag, active, position, rotation, scale, components and children"},
      {"DuplicateId", R"({"objects": [{"id": "pile"}, {"id": "desk", "children": [{"id": "pile"}]}]})",
       "shop.json: object \"pile\": duplicate id (used at objects[0] and at objects[1].children[0]); ids must be "
       "unique in the file"},
      {"DuplicateIdAcrossTemplatesAndObjects", R"({"templates": [{"id": "book"}], "objects": [{"id": "book"}]})",
       "shop.json: object \"book\": duplicate id (used at templates[0] and at objects[0]); ids must be unique in the "
       "file"},
      {"TemplateWithoutId", R"({"templates": [{"id": "a"}, {"name": "Book"}]})",
       "shop.json: object templates[1] named \"Book\": missing \"id\"; a template is reached only through references "
       "to its id"},
      {"PositionOfTwoNumbers", R"({"objects": [{"id": "pile", "position": [1, 2]}]})",
       "shop.json: object \"pile\" field \"position\": expected [x, y, z] (3 numbers), got an array of 2"},
      {"RotationWithAString", R"({"objects": [{"id": "pile", "rotation": [0, "90", 0]}]})",
       "shop.json: object \"pile\" field \"rotation\": expected [x, y, z] (3 numbers), but element 1 is a string"},
      {"ActiveAsANumber", R"({"objects": [{"name": "Lid", "active": 0}]})",
       "shop.json: object objects[0] named \"Lid\" field \"active\": expected true or false, got 0"},
      // Component entries.
      {"UnknownComponentType", R"({"objects": [{"id": "pile", "components": [{"type": "TestCrat"}]}]})",
       "shop.json: object \"pile\" components[0]: unknown component type \"TestCrat\" (did you mean TestCrate?); a "
       "type must be registered with ComponentRegistry"},
      {"ComponentWithoutType", R"({"objects": [{"id": "pile", "components": [{"type": "TestLate"}, {}]}]})",
       "shop.json: object \"pile\" components[1]: missing \"type\""},
      {"TransformAsAComponent", R"({"objects": [{"id": "pile", "components": [{"type": "Transform"}]}]})",
       "shop.json: object \"pile\" components[0]: Transform is not a component entry; give the pose as \"position\", "
       "\"rotation\" and \"scale\""},
      {"AbstractType", R"({"objects": [{"id": "pile", "components": [{"type": "TestAbstract"}]}]})",
       "shop.json: object \"pile\" component TestAbstract: the type cannot be made from a file (it is abstract or has "
       "no default constructor)"},
      {"FieldsOutsideFields", R"({"objects": [{"id": "pile", "components": [{"type": "TestCrate", "count": 1}]}]})",
       "shop.json: object \"pile\" component TestCrate: unknown key \"count\"; a component entry has \"type\" and "
       "\"fields\""},
      // Field values.
      {"StringForAnInt", CrateFields(R"("count": "5")"),
       "shop.json: object \"pile\" component TestCrate field \"count\": expected an integer, got a string"},
      {"FractionForAnInt", CrateFields(R"("count": 2.5)"),
       "shop.json: object \"pile\" component TestCrate field \"count\": expected an integer, got 2.5"},
      {"IntOutOfRange", CrateFields(R"("count": 3000000000)"),
       "shop.json: object \"pile\" component TestCrate field \"count\": expected an integer from -2147483648 to "
       "2147483647, got 3000000000"},
      {"StringForAFloat", CrateFields(R"("weight": "heavy")"),
       "shop.json: object \"pile\" component TestCrate field \"weight\": expected a number, got a string"},
      {"FloatOutOfRange", CrateFields(R"("weight": 1e300)"),
       "shop.json: object \"pile\" component TestCrate field \"weight\": expected a number in the float range, got "
       "1e+300"},
      {"NumberForABool", CrateFields(R"("open": 1)"),
       "shop.json: object \"pile\" component TestCrate field \"open\": expected true or false, got 1"},
      {"UnknownEnumMember", CrateFields(R"("shade": "Spotted")"),
       "shop.json: object \"pile\" component TestCrate field \"shade\": expected one of Plain, Striped, Dotted, got "
       "\"Spotted\""},
      {"EnumAsANumber", CrateFields(R"("shade": 1)"),
       "shop.json: object \"pile\" component TestCrate field \"shade\": expected one of Plain, Striped, Dotted (as a "
       "string), got 1"},
      {"Vector3OfTwoNumbers", CrateFields(R"("offset": [1, 2])"),
       "shop.json: object \"pile\" component TestCrate field \"offset\": expected [x, y, z] (3 numbers), got an array "
       "of 2"},
      {"ColorOfFiveNumbers", CrateFields(R"("tint": [1, 1, 1, 1, 1])"),
       "shop.json: object \"pile\" component TestCrate field \"tint\": expected [r, g, b] or [r, g, b, a] (numbers), "
       "got an array of 5"},
      {"ListAsANumber", CrateFields(R"("codes": 3)"),
       "shop.json: object \"pile\" component TestCrate field \"codes\": expected a list (an array), got 3"},
      {"BadListElement", CrateFields(R"("codes": [1, 2, true])"),
       "shop.json: object \"pile\" component TestCrate field \"codes[2]\": expected an integer, got true"},
      {"BadFieldInsideAListOfRecords", CrateFields(R"("route": [{"wait": 1}, {"wait": "long"}])"),
       "shop.json: object \"pile\" component TestCrate field \"route[1].wait\": expected a number, got a string"},
      {"RecordAsAList", CrateFields(R"("home": [])"),
       "shop.json: object \"pile\" component TestCrate field \"home\": expected an object of fields, got an array of "
       "0"},
      {"UnknownField", CrateFields(R"("counts": 1)"),
       "shop.json: object \"pile\" component TestCrate field \"counts\": unknown field (did you mean \"count\"?)"},
      {"UnknownFieldInARecord", CrateFields(R"("home": {"pt": [0, 0, 0]})"),
       "shop.json: object \"pile\" component TestCrate field \"home.pt\": unknown field; the fields here are point, "
       "wait, marker"},
      {"EscapedUnknownField", CrateFields(R"("co\u0075nts": 1)"),
       "shop.json: object \"pile\" component TestCrate field \"counts\": unknown field (did you mean \"count\"?)"},
      {"ManyUnknownFieldsNameTheFirstInSortedOrder", CrateFields(ManyKeys(19, 0)),
       "shop.json: object \"pile\" component TestCrate field \"k0\": unknown field; the fields here are open, "
       "count, weight, label, size, offset, tint, shade, codes, route, home"},
      {"FieldsOnATypeWithoutFields", R"({"objects": [{"id": "a", "components": [{"type": "TestLate", "fields": {"x": 1}}]}]})",
       "shop.json: object \"a\" component TestLate field \"x\": unknown field; there are no serialized fields here"},
      // References.
      {"ReferenceToAnUnknownId", LinkerFields(R"("target": {"ref": "playr"})"),
       "shop.json: object \"desk\" component TestLinker field \"target\": no object has the id \"playr\" (did you "
       "mean \"player\"?)"},
      {"ReferenceToAComponentTheObjectLacks", LinkerFields(R"("crate": {"ref": "door"})"),
       "shop.json: object \"desk\" component TestLinker field \"crate\": object \"door\" has no component of type "
       "TestCrate; it has Transform"},
      {"ReferenceToANamedComponentTheObjectLacks", LinkerFields(R"("crate": {"ref": "player", "component": "TestLate"})"),
       "shop.json: object \"desk\" component TestLinker field \"crate\": object \"player\" has no component "
       "\"TestLate\"; it has Transform, TestCrate"},
      {"ReferenceToAComponentOfAnotherType", LinkerFields(R"("crate": {"ref": "desk", "component": "TestLinker"})"),
       "shop.json: object \"desk\" component TestLinker field \"crate\": TestLinker on object \"desk\" is not a "
       "TestCrate"},
      {"ReferenceToATransformForAComponentField", LinkerFields(R"("crate": {"ref": "player", "component": "Transform"})"),
       "shop.json: object \"desk\" component TestLinker field \"crate\": Transform on object \"player\" is not a "
       "TestCrate"},
      {"ComponentNamedForAnObjectField", LinkerFields(R"("target": {"ref": "player", "component": "TestCrate"})"),
       "shop.json: object \"desk\" component TestLinker field \"target\": the field refers to a scene object, not to "
       "a component; remove \"component\""},
      {"ReferenceAsAString", LinkerFields(R"("target": "player")"),
       "shop.json: object \"desk\" component TestLinker field \"target\": expected {\"ref\": \"<id>\"} (with "
       "\"component\": \"<type>\" if needed) or null, got a string"},
      {"ReferenceWithoutRef", LinkerFields(R"("target": {"id": "player"})"),
       "shop.json: object \"desk\" component TestLinker field \"target\": unknown key \"id\" in a reference; expected "
       "{\"ref\": \"<id>\"} (with \"component\": \"<type>\" if needed) or null"},
      {"BadReferenceInAList", LinkerFields(R"("crates": [{"ref": "player"}, {"ref": "nobody"}])"),
       "shop.json: object \"desk\" component TestLinker field \"crates[1]\": no object has the id \"nobody\""},
      {"ReferenceFromARecordToAnUnknownId", CrateFields(R"("home": {"marker": {"ref": "gone"}})"),
       "shop.json: object \"pile\" component TestCrate field \"home.marker\": no object has the id \"gone\""},
      // Settings.
      {"FixedStepOfZero", R"({"settings": {"fixedStep": 0}})",
       "shop.json: settings field \"fixedStep\": expected seconds from 0.001 to 1, got 0"},
  };
  return files;
}

// Adding WithParamInterface to the scene fixture supplies GetParam while keeping the fixture's
// scene member.
class SceneLoadErrorTest : public SceneTest, public ::testing::WithParamInterface<BadFile> {
 protected:
  void SetUp() override {
    // The loader looks component types up by name, so they must be registered before LoadText.
    // This runs for each row in the same process, so repeating it must do no harm.
    RegisterTestComponents();
    CreationLog().clear();
  }
};

TEST_P(SceneLoadErrorTest, NamesTheFileObjectAndFieldAndCreatesNothing) {
  const BadFile& bad = GetParam();
  // Serves as the baseline: after a failed load it must still be the single root, and its id shows
  // whether any numbers were used up.
  SceneObject& before = scene.CreateObject("before");
  try {
    // The text comes from memory; the last argument is the file name that the messages begin with.
    SceneLoader::LoadText(scene, bad.text, "shop.json");
    // Records a failure without leaving the test, so the checks on the scene still run. An
    // exception of another type is not caught below and fails the test through GoogleTest.
    ADD_FAILURE() << "loaded without an error";
  } catch (const SceneLoadError& e) {
    EXPECT_EQ(std::string(e.what()), bad.message);
  }
  EXPECT_EQ(scene.Roots().size(), 1u);
  // Object ids count up by one per object made, templates included: none was made in between.
  EXPECT_EQ(scene.CreateObject("after").Id(), before.Id() + 1);
}

// The lambda turns the row's name into the test suffix, so a failure reads .../EmptyText instead
// of a bare index.
INSTANTIATE_TEST_SUITE_P(BadFiles, SceneLoadErrorTest, ::testing::ValuesIn(BadFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

// Uses no fixture and so makes its own Scene and repeats the registration. The rows above mostly
// fail on tiny scenes; here valid objects come first, which a loader that created as it read would
// already have made.
TEST(SceneLoadErrorLateFault, AFaultInTheLastFieldCreatesNoneOfTheObjectsBeforeIt) {
  RegisterTestComponents();
  // The log is shared between tests, so leftovers from an earlier one would break the check that
  // it is empty.
  CreationLog().clear();
  Scene scene;
  // Everything is valid up to the last reference: crate and crates[0] point to a, which has a
  // TestCrate, but crates[1] points to b, which has a TestLate and no TestCrate. Finding this
  // takes knowledge of the components of other objects, beyond the syntax of the field.
  const std::string text = R"({
    "templates": [ { "id": "book", "components": [ { "type": "TestEarly" } ] } ],
    "objects": [
      { "id": "a", "components": [ { "type": "TestEarly" }, { "type": "TestCrate", "fields": { "count": 2 } } ],
        "children": [ { "id": "b", "components": [ { "type": "TestLate" } ] } ] },
      { "id": "c", "components": [ { "type": "TestLinker", "fields": {
          "crate": { "ref": "a" }, "crates": [ { "ref": "a" }, { "ref": "b" } ] } } ] }
    ]
  })";
  SceneObject& before = scene.CreateObject("before");
  try {
    SceneLoader::LoadText(scene, text, "late.json");
    ADD_FAILURE() << "loaded without an error";
  } catch (const SceneLoadError& e) {
    // The message blames the object holding the reference, c, and then lists what the target b
    // does have. Transform appears although the text does not mention it, since objects carry one
    // anyway.
    EXPECT_EQ(std::string(e.what()),
              "late.json: object \"c\" component TestLinker field \"crates[1]\": object \"b\" has no component of type "
              "TestCrate; it has Transform, TestLate");
  }
  // Neither the template's TestEarly nor the components of a and b may have left an entry,
  // although they precede the fault.
  EXPECT_TRUE(CreationLog().empty());
  EXPECT_EQ(scene.Roots().size(), 1u);
  // The text describes four objects: book, a, b and c. Had they been made and then removed again,
  // the root count could still be 1, but the new id would be 5 above the baseline instead of 1.
  EXPECT_EQ(scene.CreateObject("after").Id(), before.Id() + 1);
}

}  // namespace
