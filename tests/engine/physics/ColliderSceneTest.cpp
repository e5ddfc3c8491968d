/*
 * Checks that colliders in a running scene report trigger overlaps and answer raycasts according
 * to their current poses and sizes. A Listener on the zone writes each trigger event into the
 * fixture's log, and the tests change the scene, run a few frames and compare that log. Events
 * appear only once frames have run, so each change is followed by Frames before the log is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Writes the listening object's name first and the other collider's second. The log pointer must
// be set before the first event, since both handlers use it unchecked; Zone does this on creation.
struct Listener : Component {
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter(Collider& other) override { log->push_back("enter " + Object().Name() + "<-" + other.Object().Name()); }
  void OnTriggerExit(Collider& other) override { log->push_back("exit " + Object().Name() + "<-" + other.Object().Name()); }
};

class ColliderSceneTest : public SceneTest {
 protected:
  std::vector<std::string> log;
  SceneObject& Zone(Vector3 at) {
    SceneObject& o = scene.CreateObject("zone");
    o.GetTransform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 1, 2};
    o.AddComponent<Listener>().log = &log;
    return o;
  }
  SceneObject& Player(Vector3 at) {
    SceneObject& o = scene.CreateObject("player");
    o.SetTag("Player");
    o.GetTransform().SetPosition(at);
    o.AddComponent<CapsuleCollider>().radius = 0.4f;
    return o;
  }
};

}  // namespace

// The zone covers x from -1 to 1 and the player's radius is 0.4, so x = 5 is clear of it and x =
// 0.5 overlaps. Comparing the whole log shows that staying inside for three frames gives one
// enter, not one per frame.
TEST_F(ColliderSceneTest, EnterAndLeaveFollowTheObjectsPoses) {
  Zone({0, 0, 0});
  SceneObject& p = Player({5, 0, 0});
  Frames(3);
  EXPECT_TRUE(log.empty());
  p.GetTransform().SetPosition({0.5f, 0, 0});
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"enter zone<-player"}));
  p.GetTransform().SetPosition({5, 0, 0});
  Frames(3);
  EXPECT_EQ(log.back(), "exit zone<-player");
}

TEST_F(ColliderSceneTest, ACollidersShapeFollowsItsAncestorsItsParentAndItsOwnFields) {
  SceneObject& zone = Zone({0, 0, 0});
  SceneObject& carrier = scene.CreateObject("carrier");
  SceneObject& holder = scene.CreateObject("holder", &carrier.GetTransform());
  SceneObject& p = Player({5, 0, 0});
  p.GetTransform().SetParent(&holder.GetTransform());
  Frames(2);
  ASSERT_TRUE(log.empty());
  // The steps build on each other and must keep their order. Moving the carrier by -4.5 puts the
  // player at 5 - 4.5 = 0.5, inside. Scaling the holder gives -4.5 + 0.5 = -4, outside, and
  // undoing it returns to 0.5. A local x of 4.4 gives -0.1, still inside, so the last event stays
  // the same. Under the zone the local 4.4 becomes the world position, outside, until the box
  // grows to reach x = 15.
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* expected;  // the last trigger event after it
  } steps[] = {
      {"the grandparent moves", [&] { carrier.GetTransform().SetLocalPosition({-4.5f, 0, 0}); }, "enter zone<-player"},
      {"the parent shrinks", [&] { holder.GetTransform().SetLocalScale({0.1f, 1, 1}); }, "exit zone<-player"},
      {"back to its size", [&] { holder.GetTransform().SetLocalScale({1, 1, 1}); }, "enter zone<-player"},
      {"it steps within the zone", [&] { p.GetTransform().SetLocalPosition({4.4f, 0, 0}); }, "enter zone<-player"},
      {"a new parent far off, nothing else moved",
       [&] { p.GetTransform().SetParent(&zone.GetTransform(), false); }, "exit zone<-player"},
      {"the zone's box grows", [&] { zone.GetComponent<BoxCollider>()->size = {30, 1, 30}; }, "enter zone<-player"},
  };
  for (const Step& step : steps) {
    step.change();
    Frames(2);
    ASSERT_FALSE(log.empty()) << step.what;
    EXPECT_EQ(log.back(), step.expected) << step.what;
  }
}

TEST_F(ColliderSceneTest, DeactivatingEitherSideEndsTheOverlapSilentlyAndAnAppearingTriggerEnters) {
  SceneObject& zone = Zone({0, 0, 0});
  SceneObject& p = Player({0, 0, 0});
  Frames(3);
  // One enter so far. Later size checks count from here: switching the zone off adds nothing,
  // switching it on adds the second entry, and destroying the player leaves it at two.
  ASSERT_EQ(log.size(), 1u);
  zone.SetActive(false);
  Frames(3);
  EXPECT_EQ(log.size(), 1u) << "no exit on deactivation";
  zone.SetActive(true);
  Frames(3);
  EXPECT_EQ(log.back(), "enter zone<-player") << "a trigger that appears over a collider enters";
  scene.Destroy(p);
  Frames(3);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(ColliderSceneTest, RaysFindTheNearestSolidColliderAndBadSizesAreLogged) {
  Zone({0, 0, 5});
  SceneObject& wall = scene.CreateObject("wall");
  wall.GetTransform().SetPosition({0, 0, 10});
  wall.AddComponent<BoxCollider>();
  Frames(1);
  auto hit = PhysicsSystem::RaycastCurrent({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  // The zone spans z = 4 to 6, right in the ray's way, but it is a trigger and is passed over in
  // favour of the wall behind it.
  EXPECT_EQ(&hit->collider->Object(), &wall);
  // The wall's near face lies half a metre before its centre at z = 10.
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
  // A range of 5 reaches into the trigger but ends short of the wall, so nothing is hit.
  EXPECT_FALSE(PhysicsSystem::RaycastCurrent({0, 0, 0}, {0, 0, 1}, 5));

  LogCapture capture;
  SceneObject& bad = scene.CreateObject("bad");
  bad.AddComponent<SphereCollider>().radius = -1;
  Frames(1);
  // At least one error is required, so repeated reports of the same bad radius are accepted.
  EXPECT_GE(capture.Count(LogLevel::Error, "radius"), 1);
}
