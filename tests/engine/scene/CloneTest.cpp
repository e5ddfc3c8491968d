/*
 * Follows component data through Scene::Clone, with Holder as the probe. Fields that its Fields()
 * method visits are copied, references into the cloned subtree are redirected to the copy's own
 * objects, and references out of it keep their target. The other tests cover sources that Clone
 * must refuse and a copy placed under a parent.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

using namespace engine;

namespace {

enum class Kind { Blank = 0, Printed = 1 };

struct Entry {
  Kind kind = Kind::Blank;
  Ref<SceneObject> target;
  template <class V>
  void Fields(V& v) {
    v("kind", kind);
    v("target", target);
  }
};

class Holder : public Component {
 public:
  int count = 3;
  std::string label = "x";
  std::vector<float> times;
  Ref<Transform> point;     // inside the cloned subtree
  Ref<SceneObject> outside; // outside it
  std::vector<Entry> entries;
  int notSerialized = 0;
  int created = 0;
  // A member that is not visited here starts afresh in a clone: notSerialized returns to 0, and
  // created goes from 0 to 1 when OnCreate runs on the copy.
  template <class V>
  void Fields(V& v) {
    v("count", count);
    v("label", label);
    v("times", times);
    v("point", point);
    v("outside", outside);
    v("entries", entries);
  }
  void OnCreate() override { ++created; }
};

// No Register call here names this type, which is what makes Clone throw for the object carrying
// it.
class Unregistered : public Component {};

}  // namespace

ENGINE_ENUM_NAMES(Kind, {Kind::Blank, "Blank"}, {Kind::Printed, "Printed"})

class CloneTest : public SceneTest {
 protected:
  void SetUp() override { ComponentRegistry::Instance().Register<Holder>("TestHolder"); }
};

TEST_F(CloneTest, CopiesSerializedFieldsRemapsInnerReferencesAndBuildsTheRestFresh) {
  SceneObject& world = scene.CreateObject("world");
  SceneObject& tmpl = scene.CreateTemplate("customer");
  Holder& h = tmpl.AddComponent<Holder>();
  SceneObject& hand = scene.CreateObject("hand", &tmpl.GetTransform());
  hand.GetTransform().SetLocalPosition({0, 1, 0});
  h.count = 7;
  h.label = "shop";
  h.times = {0.5f, 1.5f};
  h.point = Ref<Transform>(hand.GetTransform());
  h.outside = Ref<SceneObject>(world);
  h.entries = {{Kind::Printed, Ref<SceneObject>(hand)}};
  h.notSerialized = 99;
  EXPECT_EQ(h.created, 0) << "templates are never created";

  Holder& copy = scene.Clone(h, {.position = Vector3(5, 0, 0)});
  EXPECT_EQ(copy.created, 1);
  EXPECT_EQ(copy.count, 7);
  EXPECT_EQ(copy.label, "shop");
  EXPECT_EQ(copy.times, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(copy.notSerialized, 0);
  SceneObject& copyHand = *copy.Object().Children().at(0);
  EXPECT_EQ(copy.point.TryGet(), &copyHand.GetTransform());
  EXPECT_EQ(copy.outside.TryGet(), &world);
  EXPECT_EQ(copy.entries.at(0).kind, Kind::Printed);
  // The reference sits in a record inside a list, so remapping has to reach nested fields as well
  // as direct ones like point.
  EXPECT_EQ(copy.entries.at(0).target.TryGet(), &copyHand);
  // The position option places the copy's root at (5, 0, 0), and the hand's local (0, 1, 0) on top
  // of that gives (5, 1, 0).
  EXPECT_EQ(copyHand.GetTransform().Position(), Vector3(5, 1, 0));
  EXPECT_FALSE(copy.Object().IsTemplate());
}

TEST_F(CloneTest, RefusesDestroyedSourcesAndUnregisteredTypes) {
  SceneObject& odd = scene.CreateObject("odd");
  odd.AddComponent<Unregistered>();
  EXPECT_THROW(scene.Clone(odd), ArgumentError);
  SceneObject& gone = scene.CreateObject("gone");
  auto keep = gone.shared_from_this();  // as a running coroutine would
  scene.Destroy(gone);
  // Destroy takes effect at the end of a frame, so one has to pass first; without keep, gone could
  // then refer to freed memory.
  Frames(1);
  EXPECT_THROW(scene.Clone(gone), ArgumentError);
}

TEST_F(CloneTest, UnderAParentKeepsTheTemplatesLocalPlacement) {
  SceneObject& canvas = scene.CreateObject("canvas");
  canvas.GetTransform().SetPosition({100, 100, 0});
  SceneObject& icon = scene.CreateTemplate("icon");
  icon.SetActive(false);
  icon.GetTransform().SetLocalPosition({5, 5, 0});
  SceneObject& copy = scene.Clone(icon, {.parent = &canvas.GetTransform()});
  EXPECT_FALSE(copy.ActiveSelf());
  // The local (5, 5, 0) is kept and added to the canvas at (100, 100, 0). Keeping the template's
  // world position instead would give (5, 5, 0).
  EXPECT_EQ(copy.GetTransform().Position(), Vector3(105, 105, 0));
}
