/*
 * Feeds scene JSON to SceneLoader, mostly as inline text, and checks the objects, components,
 * references and callbacks that come out. The fixture supplies the scene; Load builds into it and
 * returns a result that finds objects by their id. Component types are looked up by registered
 * name, so they are registered before each test. Creation callbacks leave their trace in a log
 * shared by the whole process, which has to be emptied between tests. The last test goes through
 * real files and checks the full error texts.
 */
#include "engine/serialization/SceneLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/serialization/TestComponents.h"
#include "support/SceneFixture.h"

using namespace engine;
using namespace serialization_test;

namespace {

class SceneLoaderTest : public SceneTest {
 protected:
  void SetUp() override {
    // Runs again for each test in the process, so registering the same names repeatedly has to be
    // accepted by the registry.
    RegisterTestComponents();
    // The log is a function-local static that outlives the scene; entries of an earlier test would
    // otherwise show up in the order checks.
    CreationLog().clear();
  }
  // The text comes from memory; no test writes a file called shop.json.
  SceneLoadResult Load(std::string_view text) { return SceneLoader::LoadText(scene, text, "shop.json"); }
};

// The route's marker refers to "lid" before the text reaches that object, so a reference can only
// be resolved once the objects exist. "Floor" has no id and "yard" has no name, which exercises
// both omissions.
constexpr const char* kShop = R"({
  "objects": [
    { "id": "shop", "name": "Shop", "tag": "Level",
      "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        { "type": "TestCrate", "fields": {
            "open": true, "count": 7, "weight": 2.5, "label": "books", "size": [1, 2],
            "offset": [0, 1, 0], "tint": [1, 0.5, 0], "shade": "Dotted", "codes": [3, 1, 2],
            "route": [ { "point": [1, 0, 0], "wait": 0.5 }, { "point": [2, 0, 0], "marker": { "ref": "lid" } } ],
            "home": { "point": [9, 9, 9] } } }
      ],
      "children": [
        { "id": "lid", "name": "Lid", "active": false, "position": [0, 1, 0] },
        { "name": "Floor", "components": [ { "type": "TestCrate" } ] }
      ] },
    { "id": "yard", "components": [ { "type": "TestCrate", "fields": { "tint": [0, 0, 1, 0.25], "count": 5.0 } } ] }
  ]
})";

TEST_F(SceneLoaderTest, BuildsTheHierarchyPosesFlagsAndFieldValuesOfTheFile) {
  SceneLoadResult loaded = Load(kShop);

  ASSERT_EQ(scene.Roots().size(), 2u);
  ASSERT_EQ(loaded.roots.size(), 2u);
  SceneObject& shop = loaded.Get("shop");
  // The root list and the lookup by id must lead to the same object, not to equal copies.
  EXPECT_EQ(loaded.roots[0].TryGet(), &shop);
  EXPECT_EQ(shop.Name(), "Shop");
  EXPECT_EQ(shop.Tag(), "Level");
  const Transform& t = shop.GetTransform();
  EXPECT_EQ(t.LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(t.LocalRotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(t.LocalScale(), Vector3(2, 2, 2));

  // Children keep the order of the file, which the two index accesses below depend on.
  ASSERT_EQ(shop.Children().size(), 2u);
  SceneObject& lid = *shop.Children()[0];
  EXPECT_EQ(&lid, &loaded.Get("lid"));
  EXPECT_FALSE(lid.ActiveSelf());
  EXPECT_EQ(lid.Tag(), "Untagged");
  // The local offset (0, 1, 0) doubles to (0, 2, 0) under the scale, the turn about Y leaves it
  // alone, and adding the parent's (1, 2, 3) gives (1, 4, 3).
  EXPECT_EQ(lid.GetTransform().Position(), Vector3(1, 4, 3)) << "under the parent's scale";
  // Without an id this object can't be fetched through Get, only through its parent.
  SceneObject& floor = *shop.Children()[1];
  EXPECT_EQ(floor.Name(), "Floor");
  EXPECT_TRUE(floor.ActiveSelf());
  EXPECT_EQ(loaded.Get("yard").Name(), "yard") << "an object without a name is named after its id";

  const Crate& c = *shop.GetComponent<Crate>();
  EXPECT_TRUE(c.open);
  EXPECT_EQ(c.count, 7);
  EXPECT_FLOAT_EQ(c.weight, 2.5f);
  EXPECT_EQ(c.label, "books");
  EXPECT_EQ(c.size, Vector2(1, 2));
  EXPECT_EQ(c.offset, Vector3(0, 1, 0));
  EXPECT_EQ(c.tint, Color(1, 0.5f, 0, 1)) << "three channels: alpha 1";
  EXPECT_EQ(c.shade, Shade::Dotted);
  EXPECT_EQ(c.codes, (std::vector<int>{3, 1, 2}));
  // Stops the test here on a wrong size, because the lines below index into the list.
  ASSERT_EQ(c.route.size(), 2u);
  EXPECT_EQ(c.route[0].point, Vector3(1, 0, 0));
  EXPECT_FLOAT_EQ(c.route[0].wait, 0.5f);
  // The first waypoint has no "marker" entry at all, which leaves the reference unset just as an
  // explicit null does.
  EXPECT_FALSE(c.route[0].marker.IsSet());
  EXPECT_EQ(c.route[1].marker.TryGet(), &lid);
  EXPECT_EQ(c.home.point, Vector3(9, 9, 9));

  // This crate has no "fields" block, so each member shows its initializer.
  const Crate& plain = *floor.GetComponent<Crate>();
  EXPECT_EQ(plain.label, "crate") << "fields the file leaves out keep the constructor's values";
  EXPECT_EQ(plain.count, 0);
  const Crate& yard = *loaded.Get("yard").GetComponent<Crate>();
  EXPECT_EQ(yard.tint, Color(0, 0, 1, 0.25f));
  EXPECT_EQ(yard.count, 5) << "an integral number written as 5.0 is an integer";
}

// A reference names an object by id, and the type of the field decides what it yields: the object
// itself, or the component of that type on it. The "component" entry spells the type out and gives
// the same result. The counter refers to objects that come later in the text.
TEST_F(SceneLoaderTest, ResolvesReferencesToObjectsComponentsTemplatesAndInactiveObjects) {
  SceneLoadResult loaded = Load(R"({
    "templates": [
      { "id": "book", "components": [
          { "type": "TestCrate", "fields": { "count": 1 } },
          { "type": "TestLinker", "fields": { "target": { "ref": "counter" }, "crate": { "ref": "book" } } } ] }
    ],
    "objects": [
      { "id": "counter", "components": [
          { "type": "TestLinker", "fields": {
              "target": { "ref": "store" },
              "crate": { "ref": "store", "component": "TestCrate" },
              "point": { "ref": "spot" },
              "crates": [ { "ref": "book" }, { "ref": "store" }, null ] } } ] },
      { "id": "store", "active": false, "components": [
          { "type": "TestLate" }, { "type": "TestCrate", "fields": { "count": 4 } } ],
        "children": [ { "id": "spot", "components": [ { "type": "TestLinker", "fields": {
            "point": { "ref": "spot", "component": "Transform" }, "target": null } } ] } ] }
    ]
  })");

  SceneObject& store = loaded.Get("store");
  SceneObject& book = loaded.Get("book");
  ASSERT_EQ(loaded.templates.size(), 1u);
  EXPECT_TRUE(book.IsTemplate());
  const Linker& counter = *loaded.Get("counter").GetComponent<Linker>();
  EXPECT_EQ(counter.target.TryGet(), &store) << "an inactive object can be referred to";
  EXPECT_EQ(counter.crate.TryGet(), store.GetComponent<Crate>());
  // A plain reference in a Transform field gives the object's transform; "spot" reaches the same
  // target below by naming the component.
  EXPECT_EQ(counter.point.TryGet(), &loaded.Get("spot").GetTransform());
  ASSERT_EQ(counter.crates.size(), 3u);
  EXPECT_EQ(counter.crates[0].TryGet(), book.GetComponent<Crate>()) << "a scene object refers into a template";
  EXPECT_EQ(counter.crates[1].TryGet(), store.GetComponent<Crate>());
  // A null in a list keeps its place as an unset entry, so the list still has three elements.
  EXPECT_FALSE(counter.crates[2].IsSet());
  // The counter's creation callback reads this through its crate reference. The store is inactive
  // and its own callbacks haven't run, yet its crate already holds the 4 from the file.
  EXPECT_EQ(counter.crateCountAtCreate, 4) << "references and values are set before creation callbacks";

  const Linker& inTemplate = *book.GetComponent<Linker>();
  EXPECT_EQ(inTemplate.target.TryGet(), &loaded.Get("counter")) << "a template refers into the scene";
  EXPECT_EQ(inTemplate.crate.TryGet(), book.GetComponent<Crate>());
  // The template's crate holds 1, so a callback that had run would have left 1 here instead of the
  // initial -1.
  EXPECT_EQ(inTemplate.crateCountAtCreate, -1) << "templates are never created";
  const Linker& spot = *loaded.Get("spot").GetComponent<Linker>();
  EXPECT_EQ(spot.point.TryGet(), &loaded.Get("spot").GetTransform());
  EXPECT_EQ(spot.crateCountAtCreate, -1) << "under an inactive parent: created at first activation";
}

// References that point inside the cloned template must lead to the clone's own parts, while
// references to the outside keep their target.
TEST_F(SceneLoaderTest, ACloneOfATemplateFromTheFileRemapsItsInnerReferences) {
  SceneLoadResult loaded = Load(R"({
    "objects": [ { "id": "door", "position": [0, 0, 10] } ],
    "templates": [
      { "id": "customer", "rotation": [0, 180, 0], "components": [
          { "type": "TestCrate", "fields": { "count": 3 } },
          { "type": "TestLinker", "fields": {
              "target": { "ref": "door" }, "crate": { "ref": "customer" }, "point": { "ref": "hand" } } } ],
        "children": [ { "id": "hand", "position": [0, 1, 0] } ] }
    ]
  })");
  const Linker& source = *loaded.Get("customer").GetComponent<Linker>();

  // Cloning through a component copies the whole object with its children and returns the matching
  // component of the copy. Only the position is overridden, so the template's rotation carries
  // over.
  Linker& copy = scene.Clone(source, {.position = Vector3(5, 0, 0)});

  SceneObject& copyRoot = copy.Object();
  ASSERT_EQ(copyRoot.Children().size(), 1u);
  EXPECT_EQ(copy.point.TryGet(), &copyRoot.Children()[0]->GetTransform());
  EXPECT_EQ(copy.crate.TryGet(), copyRoot.GetComponent<Crate>());
  // The clone is a live object, so its creation callback ran and read 3 from the clone's own
  // crate.
  EXPECT_EQ(copy.crateCountAtCreate, 3);
  EXPECT_EQ(copy.target.TryGet(), &loaded.Get("door")) << "outside the template: kept";
  EXPECT_EQ(copyRoot.GetTransform().Rotation(), Quaternion::Euler(0, 180, 0));
  // The hand sits at local (0, 1, 0); a half turn about Y doesn't move it, so the root at (5, 0,
  // 0) puts it at (5, 1, 0).
  EXPECT_EQ(copy.point->Position(), Vector3(5, 1, 0));
}

TEST_F(SceneLoaderTest, CreationCallbacksRunInExecutionOrderOnceTheWholeFileIsBuilt) {
  Load(R"({ "objects": [
    { "name": "a", "components": [ { "type": "TestLate" }, { "type": "TestEarly" } ] },
    { "name": "b", "components": [ { "type": "TestEarly" } ],
      "children": [ { "name": "c", "components": [ { "type": "TestLate" } ] } ] },
    { "name": "sleeper", "active": false, "components": [ { "type": "TestEarly" } ] }
  ] })");

  // Early has execution order -5 and goes first across all objects, although "a" lists Late before
  // it. Within one order the objects follow the file, with a child after its parent. The inactive
  // sleeper is missing.
  EXPECT_EQ(CreationLog(), (std::vector<std::string>{"a:Early", "b:Early", "a:Late", "c:Late"}));
  CreationLog().clear();
  // Index 2 is the sleeper, since "c" is a child of "b" and not a root. Its callback was held back
  // until this activation.
  scene.Roots()[2]->SetActive(true);
  EXPECT_EQ(CreationLog(), (std::vector<std::string>{"sleeper:Early"}));
}

TEST_F(SceneLoaderTest, SettingsSetTheFixedStep) {
  Load(R"({ "settings": { "fixedStep": 0.01 } })");
  // The file's 0.01 becomes 10000 in the clock's integer unit, a factor of one million.
  EXPECT_EQ(scene.GetClock().FixedStep(), 10000);
  EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(SceneLoaderTest, StringsKeepEveryCharacterTheirEscapesWrite) {
  // In a raw literal the backslashes reach the JSON parser untouched, so the loader decodes the
  // escapes and not the C++ compiler.
  SceneLoadResult loaded = Load(R"({ "objects": [
    { "id": "sh\u00e9lf", "name": "", "components": [ { "type": "TestCrate", "fields": { "label": "a\"b\\c\u0000d\n" } } ] },
    { "id": "\ud83d\udcda" } ] })");
  // Ids are matched as UTF-8 bytes. The hex escape ends at "l", which is not a hex digit.
  SceneObject& shelf = loaded.Get("sh\xC3\xA9lf");
  // A name that is present but empty is kept; only a missing name falls back to the id.
  EXPECT_EQ(shelf.Name(), "");
  // The explicit length of 8 is needed because a string built from the literal alone would end at
  // the NUL, after five characters.
  EXPECT_EQ(shelf.GetComponent<Crate>()->label, std::string("a\"b\\c\0d\n", 8)) << "a NUL inside a string stays";
  EXPECT_EQ(loaded.Get("\xF0\x9F\x93\x9A").Name(), "\xF0\x9F\x93\x9A");
}

TEST_F(SceneLoaderTest, LoadFileNamesTheFileByItsPath) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("bookshop-scene-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string good = (dir / "good.json").string();
  const std::string bad = (dir / "bad.json").string();
  // The stream is a temporary that closes at the end of the statement, so the content is on disk
  // before the load.
  std::ofstream(good) << R"({ "objects": [ { "id": "a" } ] })";
  std::ofstream(bad) << "{ \"objects\": [ { \"id\": 1 } ] }";

  EXPECT_EQ(SceneLoader::LoadFile(scene, good).Get("a").Name(), "a");
  try {
    SceneLoader::LoadFile(scene, bad);
    ADD_FAILURE() << "no error";
  } catch (const SceneLoadError& e) {
    // The id is the broken part, so the message locates the object by its place in the file,
    // objects[0].
    EXPECT_EQ(std::string(e.what()), bad + ": object objects[0] field \"id\": expected a non-empty string, got 1");
  }
  const std::string missing = (dir / "missing.json").string();
  try {
    SceneLoader::LoadFile(scene, missing);
    ADD_FAILURE() << "no error";
  } catch (const SceneLoadError& e) {
    EXPECT_EQ(std::string(e.what()), missing + ": cannot open the scene file (No such file or directory)");
  }
  try {
    SceneLoader::LoadFile(scene, dir.string());
    ADD_FAILURE() << "no error";
  } catch (const SceneLoadError& e) {
    EXPECT_EQ(std::string(e.what()), dir.string() + ": is a folder, not a scene file");
  }
  std::filesystem::remove_all(dir);
  // Only the root from the good file is there: the three failed loads added nothing to the scene.
  EXPECT_EQ(scene.Roots().size(), 1u);
}

}  // namespace
