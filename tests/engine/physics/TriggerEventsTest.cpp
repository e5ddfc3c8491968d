// Trigger enter / leave events of CollisionWorld::Step: when they come, in which order, and the
// silent end of pairs on remove and disable.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/physics/CollisionWorld.h"
#include "engine/physics/detail/Overlap.h"

namespace engine {
namespace {

using Kind = TriggerEventKind;

// Both helpers stay at y = 0. Zone(0) covers x from -1 to 1, and a default ball reaches 0.25 to
// either side of its centre.
SphereShape Ball(float x, float z = 0, float radius = 0.25f) { return {{x, 0, z}, radius}; }
BoxShape Zone(float x, float z = 0) { return {{x, 0, z}, {1, 1, 1}, Quaternion::Identity()}; }

// Holds the part of an event that stays comparable after the callback has returned. User data is
// left out and has a test of its own.
struct Seen {
  Kind kind;
  ColliderId trigger, other;
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument lookup and prints readable events when two lists differ.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << (s.kind == Kind::Entered ? "entered(" : "left(") << s.trigger << ", " << s.other << ")";
}

class TriggerEvents : public ::testing::Test {
 protected:
  // Events are stored in the order of delivery, so comparing the vector checks order and number as
  // well as content.
  std::vector<Seen> Step() {
    std::vector<Seen> seen;
    world.Step([&](const TriggerEvent& e) { seen.push_back({e.kind, e.trigger, e.other}); });
    return seen;
  }

  CollisionWorld world;
};

// The ball starts with its near side at 4.75, clear of the zone's edge at 1. An event marks a
// change, so a step without one is silent both inside and outside.
TEST_F(TriggerEvents, EntersOnceWhileInsideAndLeavesWhenMovedAway) {
  const ColliderId zone = world.Add(Zone(0), true);
  const ColliderId ball = world.Add(Ball(5), false);
  EXPECT_TRUE(Step().empty());

  world.SetShape(ball, Ball(0.5f));
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Entered, zone, ball}}));
  world.SetShape(ball, Ball(-0.5f));
  EXPECT_TRUE(Step().empty()) << "moving inside the zone is no new entry";

  world.SetShape(ball, Ball(-5));
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Left, zone, ball}}));
  EXPECT_TRUE(Step().empty());
}

// Here the ball never moves. Zone(4.5f) covers 3.5 to 5.5 and so takes in the ball at 5, which
// shows that pairs are also refreshed from the trigger's side.
TEST_F(TriggerEvents, ATriggerMovingOverRestingCollidersEntersAndLeavesThem) {
  const ColliderId ball = world.Add(Ball(5), false);
  const ColliderId zone = world.Add(Zone(0), true);
  EXPECT_TRUE(Step().empty());
  world.SetShape(zone, Zone(4.5f));
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Entered, zone, ball}}));
  world.SetShape(zone, Zone(0));
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Left, zone, ball}}));
}

TEST_F(TriggerEvents, OneStepDeliversAllLeftThenAllEnteredEachSortedByTriggerThenOther) {
  const ColliderId zoneA = world.Add(Zone(0), true);
  const ColliderId zoneB = world.Add(Zone(10), true);
  // Added in an order unlike the slot order the events follow.
  const ColliderId far = world.Add(Ball(100), false);
  const ColliderId inA = world.Add(Ball(0), false);
  const ColliderId inB = world.Add(Ball(10), false);
  // With its centre at 5 and a radius of 5 it spans 0 to 10, which overlaps zoneA (-1 to 1) and
  // zoneB (9 to 11) at once.
  const ColliderId inBoth = world.Add(SphereShape{{5, 0, 0}, 5}, false);
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Entered, zoneA, inA},
                                       {Kind::Entered, zoneA, inBoth},
                                       {Kind::Entered, zoneB, inB},
                                       {Kind::Entered, zoneB, inBoth}}));

  // The two small balls swap zones, far comes into zoneB and inBoth leaves both, so the step has
  // four endings and three beginnings. far was added before inA, has the lower slot, and therefore
  // comes first among the entries of zoneB.
  world.SetShape(inB, Ball(0));
  world.SetShape(inA, Ball(10));
  world.SetShape(far, Ball(10.5f));
  world.SetShape(inBoth, Ball(50));
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Left, zoneA, inA},
                                       {Kind::Left, zoneA, inBoth},
                                       {Kind::Left, zoneB, inB},
                                       {Kind::Left, zoneB, inBoth},
                                       {Kind::Entered, zoneA, inB},
                                       {Kind::Entered, zoneB, far},
                                       {Kind::Entered, zoneB, inA}}));
}

// The pointers are only compared, never followed. Two different tags show that the trigger's data
// and the other collider's data are not swapped.
TEST_F(TriggerEvents, EventsCarryTheUserDataOfBothColliders) {
  int zoneTag = 0, ballTag = 0;
  world.Add(Zone(0), true, &zoneTag);
  world.Add(Ball(0), false, &ballTag);
  std::vector<std::pair<void*, void*>> data;
  world.Step([&](const TriggerEvent& e) { data.emplace_back(e.triggerUserData, e.otherUserData); });
  EXPECT_EQ(data, (std::vector<std::pair<void*, void*>>{{&zoneTag, &ballTag}}));
}

// The zones overlap each other and so do the balls, but the two groups are about 20 m apart.
// Whatever event came would stem from a forbidden pairing.
TEST_F(TriggerEvents, OnlyTriggersAgainstNonTriggerCollidersMakePairs) {
  world.Add(Zone(0), true);
  world.Add(Zone(0.5f), true);
  world.Add(Ball(20), false);
  world.Add(Ball(20.1f), false);
  EXPECT_TRUE(Step().empty()) << "neither two triggers nor two plain colliders make a pair";
}

TEST_F(TriggerEvents, RemovingEitherSideEndsThePairWithoutALeftEvent) {
  const ColliderId zone = world.Add(Zone(0), true);
  const ColliderId ball = world.Add(Ball(0), false);
  const ColliderId other = world.Add(Ball(0.5f), false);
  // Both pairs must exist before the removals, or the silence afterwards would prove nothing.
  // Removing the ball ends one of them, removing the zone the other.
  ASSERT_EQ(Step().size(), 2u);

  world.Remove(ball);
  EXPECT_TRUE(Step().empty());
  world.Remove(zone);
  EXPECT_TRUE(Step().empty());
  EXPECT_TRUE(world.IsValid(other));
}

// The new ball has the slot, shape and place of the old one, and only the generation in its id
// differs. If pairs were matched by slot alone, the old pair would seem to go on and no event
// would come.
TEST_F(TriggerEvents, AColliderAddedInTheSlotOfARemovedOneEntersAsNew) {
  const ColliderId zone = world.Add(Zone(0), true);
  const ColliderId first = world.Add(Ball(0), false);
  // This step records the pair with the first ball. Without it the later entry would be nothing
  // special.
  Step();

  world.Remove(first);
  const ColliderId second = world.Add(Ball(0), false);
  ASSERT_EQ(second.index, first.index) << "the slot is reused, which is the case under test";
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Entered, zone, second}}));
}

TEST_F(TriggerEvents, DisablingEndsPairsSilentlyAndEnablingEntersThemAtTheNextStep) {
  const ColliderId zone = world.Add(Zone(0), true);
  const ColliderId ball = world.Add(Ball(0), false);
  Step();

  world.SetEnabled(ball, false);
  EXPECT_TRUE(Step().empty());
  EXPECT_TRUE(Step().empty()) << "a disabled collider takes no part";
  world.SetEnabled(ball, true);
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Entered, zone, ball}}));

  // Both calls come before a single step, so comparing the state at one step with the next would
  // show no change. The pair has to end in SetEnabled itself.
  world.SetEnabled(zone, false);
  world.SetEnabled(zone, true);
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Entered, zone, ball}}))
      << "off and on between two steps ends the pair and begins a new one";
}

TEST_F(TriggerEvents, ATriggerAddedOrEnabledOverAColliderEntersAtTheNextStep) {
  const ColliderId ball = world.Add(Ball(0), false);
  // The ball has been through a step before the trigger appears, so a resting collider must be
  // found by a newcomer.
  Step();
  const ColliderId zone = world.Add(Zone(0), true);
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Entered, zone, ball}}));

  // Disabled before its first step, this zone has no pair to end and stays unseen until it is
  // enabled. The pair of the first zone goes on and adds no event.
  const ColliderId late = world.Add(Zone(0.5f), true);
  world.SetEnabled(late, false);
  EXPECT_TRUE(Step().empty());
  world.SetEnabled(late, true);
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Entered, late, ball}}));
}

// The ball lies in both zones, so two entries are due. The callback removes it during the first,
// and the second must be dropped because its collider no longer exists.
TEST_F(TriggerEvents, ACallbackThatRemovesAColliderSkipsItsLaterEventsAndItNeverLeaves) {
  const ColliderId zoneA = world.Add(Zone(0), true);
  world.Add(Zone(0.5f), true);
  const ColliderId ball = world.Add(Ball(0), false);
  std::vector<Seen> seen;
  world.Step([&](const TriggerEvent& e) {
    seen.push_back({e.kind, e.trigger, e.other});
    world.Remove(e.other);
  });
  EXPECT_EQ(seen, (std::vector<Seen>{{Kind::Entered, zoneA, ball}}));
  // The removal during delivery also ends the pair already reported, so no leaving event follows.
  EXPECT_TRUE(Step().empty());
}

// The callback changes the world while events are being delivered. Its changes count from the next
// step: the moved ball leaves and the added one enters, with the leaving event first.
TEST_F(TriggerEvents, ACallbackMayAddAndMoveCollidersForTheNextStep) {
  const ColliderId zone = world.Add(Zone(0), true);
  const ColliderId ball = world.Add(Ball(0), false);
  ColliderId added;
  world.Step([&](const TriggerEvent&) {
    added = world.Add(Ball(0.5f), false);
    world.SetShape(ball, Ball(9));
  });
  EXPECT_EQ(Step(), (std::vector<Seen>{{Kind::Left, zone, ball}, {Kind::Entered, zone, added}}));
}

TEST_F(TriggerEvents, StepFromItsOwnCallbackIsRefusedAndTheWorldStaysUsable) {
  world.Add(Zone(0), true);
  const ColliderId ball = world.Add(Ball(0), false);
  // The inner Step throws inside the callback, and the exception passes through the outer Step to
  // the test.
  EXPECT_THROW(world.Step([&](const TriggerEvent&) { world.Step({}); }), std::logic_error);

  world.SetShape(ball, Ball(9));
  // The ball is now outside, so the one event can only be its leaving. The pair was therefore kept
  // even though its delivery was cut short.
  EXPECT_EQ(Step().size(), 1u) << "the failed delivery left the world able to step";
}

// An id is an index plus a generation. Reusing the slot leaves the index alike, so only the
// generation tells the stale id from the live one.
TEST_F(TriggerEvents, AStaleOrForeignIdIsRefusedAndNeverReachesTheSlotsNewCollider) {
  const ColliderId first = world.Add(Ball(0), false);
  world.Remove(first);
  const ColliderId second = world.Add(Ball(3), false);
  ASSERT_EQ(second.index, first.index);

  EXPECT_FALSE(world.IsValid(first));
  EXPECT_FALSE(world.IsValid(ColliderId{}));
  // The index 42 lies beyond the slots of this world, so the check has to cover the range as well
  // as the generation.
  EXPECT_FALSE(world.IsValid(ColliderId{42, 1}));
  EXPECT_THROW(world.Remove(first), MissingReferenceError);
  EXPECT_THROW(world.SetShape(first, Ball(0)), MissingReferenceError);
  EXPECT_THROW(world.SetEnabled(ColliderId{}, false), MissingReferenceError);
  try {
    world.UserData(first);
    FAIL() << "a stale id was accepted";
  } catch (const MissingReferenceError& e) {
    // The message names slot and generation, enough to tell which of the slot's colliders was
    // meant.
    EXPECT_NE(std::string(e.what()).find("collider #0 (generation 1)"), std::string::npos) << e.what();
  }
  // Had Remove(first) gone by index alone, the second ball would be gone and the count would be 0.
  EXPECT_EQ(world.Count(), 1u);
  EXPECT_TRUE(world.IsEnabled(second));
}

// The pass must find exactly the pairs that testing every trigger against every collider finds,
// across cell borders, negative coordinates, a floor too big to grid and a shop-wide zone, in
// steps where only colliders change (kept pairs) and steps where triggers change too.
TEST(TriggerBroadPhase, FindsExactlyThePairsOfAnAllPairsCheckWhateverChanges) {
  // A fixed seed repeats the same sequence, so a reported step number can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-13, 13), z(-9, 9), y(-0.5f, 2.5f), size(0.05f, 1.2f), angle(0, 360);
  // Half the boxes upright or turned by quarter turns, as zones, shelves and floors are.
  auto boxRotation = [&] {
    return random() % 2 ? Quaternion::Euler(angle(random), angle(random), 0) : Quaternion::Euler(0, 90.0f * (random() % 4), 0);
  };
  auto randomShape = [&]() -> CollisionShape {
    const Vector3 at{x(random), y(random), z(random)};
    switch (random() % 3) {
      case 0: return BoxShape{at, {size(random), size(random), size(random)}, boxRotation()};
      case 1: return SphereShape{at, size(random)};
      // Height and radius are drawn separately, so some capsules are shorter than twice their
      // radius and act as spheres.
      default: return CapsuleShape{at, size(random), 4 * size(random), Quaternion::Euler(angle(random), 0, angle(random))};
    }
  };

  CollisionWorld world;
  std::vector<ColliderId> colliders, triggers;
  for (int i = 0; i < 200; ++i) colliders.push_back(world.Add(randomShape(), false));
  for (int i = 0; i < 30; ++i) triggers.push_back(world.Add(randomShape(), true));
  // The floor is added last, and the two large triggers likewise end their list. pick below relies
  // on these positions.
  colliders.push_back(world.Add(BoxShape{{0, -0.6f, 0}, {30, 0.1f, 20}, Quaternion::Identity()}, false));
  triggers.push_back(world.Add(BoxShape{{0, 5, 0}, {40, 0.2f, 40}, Quaternion::Identity()}, true));
  triggers.push_back(world.Add(SphereShape{{0, 0, 0}, 30}, true));

  // This set is built from the events alone and mirrors what a listener would believe to be
  // inside.
  std::set<std::pair<ColliderId, ColliderId>> inside;
  // Pairs ended by a disable or a remove end silently: the events will not say so.
  auto forget = [&](ColliderId id) {
    // erase returns the following iterator, so the loop advances by itself only when it keeps a
    // pair.
    for (auto it = inside.begin(); it != inside.end();) it = it->first == id || it->second == id ? inside.erase(it) : std::next(it);
  };
  // Pairs are dropped only when disabling. Enabling needs nothing here, since the next step
  // reports new entries.
  auto toggle = [&](ColliderId id) {
    if (world.IsEnabled(id)) forget(id);
    world.SetEnabled(id, !world.IsEnabled(id));
  };
  // Leaving out the last two entries keeps the floor and the large triggers in place. With 32
  // triggers the index runs from 0 to 29. A reference is returned so that the caller can replace
  // the id in the list.
  auto pick = [&](std::vector<ColliderId>& from) -> ColliderId& { return from[random() % (from.size() - 2)]; };
  for (int step = 0; step < 40; ++step) {
    for (int i = 0; i < 30; ++i) world.SetShape(pick(colliders), randomShape());
    for (int i = 0; i < 5; ++i) toggle(pick(colliders));
    ColliderId& replaced = pick(colliders);
    // The old id has to be forgotten before Add overwrites it in the list, because the removal
    // sends no event.
    forget(replaced);
    world.Remove(replaced);
    replaced = world.Add(randomShape(), false);
    // Now and then the zones change as well.
    if (step % 4 == 1) world.SetShape(pick(triggers), randomShape());
    // Triggers change only in steps with step % 4 equal to 1 or 3, so half of the steps exercise
    // pairs kept while only colliders moved.
    if (step % 4 == 3) toggle(pick(triggers));

    world.Step([&](const TriggerEvent& e) {
      const auto pair = std::make_pair(e.trigger, e.other);
      // insert reports false for a pair already inside and erase returns 0 for an unknown one, so
      // a doubled entry or an unmatched leaving fails at its own event.
      if (e.kind == Kind::Entered) EXPECT_TRUE(inside.insert(pair).second) << "step " << step;
      else EXPECT_EQ(inside.erase(pair), 1u) << "step " << step;
    });

    // The reference is rebuilt from the world's present shapes and flags at each step, testing 32
    // triggers against 201 colliders without a grid.
    std::set<std::pair<ColliderId, ColliderId>> expected;
    for (const ColliderId t : triggers)
      for (const ColliderId c : colliders)
        if (world.IsEnabled(t) && world.IsEnabled(c) &&
            detail::ShapesOverlap(detail::Pose(ValidatedShape(world.Shape(t))), detail::Pose(ValidatedShape(world.Shape(c)))))
          expected.insert({t, c});
    // Equality catches missing and surplus pairs alike. The assertion ends the test, because the
    // set would stay wrong in later steps.
    ASSERT_EQ(inside, expected) << "step " << step;
  }
}

}  // namespace
}  // namespace engine
