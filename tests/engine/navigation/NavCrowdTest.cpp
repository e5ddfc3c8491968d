/*
 * Drives a NavCrowd over small meshes built from boxes, in simulated time, and checks walking,
 * destinations off the mesh, mesh replacement and agent identity. A typical test builds a mesh,
 * adds agents, sets a destination, advances the crowd with Step or StepUntil, and reads position
 * and velocity back through the agent's id. Rebuild swaps the mesh under a crowd that already has
 * agents, so several tests record state before the swap and compare it afterwards. Exact
 * comparisons serve where an agent must not move at all, tolerances where it has travelled or been
 * placed on the surface.
 */
#include "engine/navigation/NavCrowd.h"

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/navigation/NavTestScene.h"

namespace engine {
namespace {

using navtest::BuildMesh;
using navtest::Floor;
using navtest::Horizontal;
using navtest::InFootprint;
using navtest::Obstacle;
using navtest::Step;
using navtest::StepUntil;

// A 12 x 6 m room; the wall, when present, leaves a 1.5 m gap at z > 1.5.
const NavBox kWall = Obstacle(0, -0.75f, 0.2f, 2.25f);
// The wall covers x from -0.2 to 0.2 and z from -0.75 - 2.25 = -3 to -0.75 + 2.25 = 1.5. It
// therefore starts at the floor's edge, and a walk along z = -2 has to detour through the gap.
NavMeshInput Room(bool withWall) {
  NavMeshInput input{{Floor(-6, 6, -3, 3)}, {}};
  if (withWall) input.obstacles.push_back(kWall);
  return input;
}

NavAgentParams Walker(float speed = 3.0f) {
  NavAgentParams params;
  params.maxSpeed = speed;
  return params;
}

// Arrival needs a velocity of exactly zero as well as closeness, so an agent passing over the
// target or still slowing down does not count. Height is ignored, because Horizontal measures x
// and z only.
bool Arrived(const NavCrowd& crowd, NavAgentId id, Vector3 target, float within = 0.1f) {
  return Horizontal(crowd.Position(id), target) <= within && crowd.Velocity(id) == Vector3::Zero();
}

// Fails the test when the agent's body centre comes within `margin` of the box.
std::function<void()> NeverInside(const NavCrowd& crowd, NavAgentId id, const NavBox& box, float margin) {
  // The crowd is held by reference and must outlive the returned function; the box is copied. A
  // failed ASSERT returns from this lambda only, so StepUntil keeps stepping while the test is
  // already marked as failed.
  return [&crowd, id, box, margin] {
    ASSERT_FALSE(InFootprint(crowd.Position(id), box, margin)) << "agent walked into the obstacle at "
                                                               << crowd.Position(id);
  };
}

TEST(NavCrowdWalk, AgentReachesAPointAroundAnObstacle) {
  NavCrowd crowd(BuildMesh(Room(true)));
  const Vector3 target{4, 0, -2};
  const NavAgentId id = crowd.AddAgent({-4, 0, -2}, Walker());
  ASSERT_TRUE(crowd.SetDestination(id, target));

  // Starts at the floor's lowest z, so the first position on the mesh already replaces it.
  float highestZ = -3;
  const auto check = NeverInside(crowd, id, kWall, 0.15f);
  EXPECT_TRUE(StepUntil(
      crowd, [&] { return Arrived(crowd, id, target); }, 20,
      [&] {
        check();
        highestZ = std::max(highestZ, crowd.Position(id).z);
      }));
  EXPECT_GT(highestZ, 1.5f) << "the only way round is the gap";
  EXPECT_LE(crowd.Velocity(id).Magnitude(), 1e-6f);
}

TEST(NavCrowdWalk, StoppingDistanceStopsTheAgentThatFarFromItsTarget) {
  NavCrowd crowd(BuildMesh(Room(false)));
  NavAgentParams params = Walker();
  params.stoppingDistance = 1.0f;
  const NavAgentId id = crowd.AddAgent({-4, 0, 0}, params);
  ASSERT_TRUE(crowd.SetDestination(id, {4, 0, 0}));

  // StepUntil tests the condition before the first update, when the agent is also at rest.
  // Requiring x > 0 keeps that initial standstill at x = -4 from passing as the stop.
  ASSERT_TRUE(StepUntil(crowd, [&] { return crowd.Velocity(id) == Vector3::Zero() && crowd.Position(id).x > 0; }, 10));
  const Vector3 stop = crowd.Position(id);
  // The target at x = 4 less the stopping distance of 1 gives 3.
  EXPECT_NEAR(stop.x, 3.0f, 0.1f);
  Step(crowd, 120);
  EXPECT_EQ(crowd.Position(id), stop) << "no drift after stopping";
}

TEST(NavCrowdWalk, SpeedZeroStandsStillUntilPushedOnAndKeepsTheDestination) {
  NavCrowd crowd(BuildMesh(Room(false)));
  const NavAgentId id = crowd.AddAgent({-4, 0, 0}, Walker());
  ASSERT_TRUE(crowd.SetDestination(id, {4, 0, 0}));
  Step(crowd, 30);
  // Confirms that the agent is really moving, since otherwise the stop below would prove nothing.
  ASSERT_GT(crowd.Velocity(id).Magnitude(), 1.0f);

  crowd.SetSpeed(id, 0);
  // No update runs between SetSpeed and this check, so the velocity has to be cleared by the call
  // itself.
  EXPECT_EQ(crowd.Velocity(id), Vector3::Zero()) << "stops at once, no deceleration";
  const Vector3 standing = crowd.Position(id);
  // Another agent, steering round nobody, walks straight through the standing one's place.
  NavAgentParams pusher = Walker();
  pusher.avoidance = false;
  const NavAgentId other = crowd.AddAgent({standing.x - 3, 0, standing.z}, pusher);
  ASSERT_TRUE(crowd.SetDestination(other, {standing.x + 3, 0, standing.z}));
  // 180 frames are 3 s, enough for up to 9 m at 3 m/s, while the other agent's course is 6 m long
  // with the standing agent halfway along it.
  Step(crowd, 180);
  EXPECT_EQ(crowd.Position(id), standing);
  EXPECT_EQ(crowd.Velocity(id), Vector3::Zero());

  crowd.SetSpeed(id, 3);
  // SetDestination is not called again: the agent can arrive only if the destination outlived the
  // time at speed zero.
  EXPECT_TRUE(StepUntil(crowd, [&] { return Arrived(crowd, id, {4, 0, 0}); }, 10));
}

TEST(NavCrowdWalk, ADestinationGivenAtSpeedZeroIsWalkedToOnceTheSpeedIsBack) {
  NavCrowd crowd(BuildMesh(Room(true)));
  const NavAgentId id = crowd.AddAgent({-4, 0, -2}, Walker());
  // Read back from the crowd, so the exact comparisons below use the place the crowd gave the
  // agent.
  const Vector3 start = crowd.Position(id);
  crowd.SetSpeed(id, 0);
  const Vector3 target{4, 0, -2};
  ASSERT_TRUE(crowd.SetDestination(id, target));
  Step(crowd, 60);
  EXPECT_EQ(crowd.Position(id), start);
  // Held across a change of surface too: it keeps the destination and walks round the wall.
  crowd.Rebuild(BuildMesh(Room(true)));
  Step(crowd, 30);
  EXPECT_EQ(crowd.Position(id), start);

  // Raising the speed is the only trigger here. The path has to lead round the wall on the rebuilt
  // mesh, although the destination was given on the earlier one.
  crowd.SetSpeed(id, 3);
  const auto check = NeverInside(crowd, id, kWall, 0.15f);
  EXPECT_TRUE(StepUntil(crowd, [&] { return Arrived(crowd, id, target); }, 20, check));
}

TEST(NavCrowdWalk, ZeroTimeStepMovesNothing) {
  NavCrowd crowd(BuildMesh(Room(false)));
  const NavAgentId a = crowd.AddAgent({-4, 0, 0}, Walker());
  const NavAgentId b = crowd.AddAgent({-4, 0, 0.5f}, Walker());  // overlapping bodies would push apart
  ASSERT_TRUE(crowd.SetDestination(a, {4, 0, 0}));
  Step(crowd, 10);
  const Vector3 posA = crowd.Position(a), velA = crowd.Velocity(a), posB = crowd.Position(b);
  // Agent a has a velocity and a destination at this point, so any movement that does not scale
  // with the time step would show up in the comparisons.
  for (int i = 0; i < 10; ++i) crowd.Update(0);
  EXPECT_EQ(crowd.Position(a), posA);
  EXPECT_EQ(crowd.Velocity(a), velA);
  EXPECT_EQ(crowd.Position(b), posB);
  EXPECT_THROW(crowd.Update(-navtest::kFrame), ArgumentError);
}

// Each case adds its own agent at the same start and removes it at the end, so no agent from an
// earlier case stands in the way. The second floor can be found from the destination but not
// walked to, which separates the nearest point from the nearest reachable one.
TEST(NavCrowdDestination, OffTheSurfaceGoesToTheNearestReachablePoint) {
  NavCrowd crowd(BuildMesh({{Floor(-6, 0, -3, 3), Floor(1, 4, -3, 3)}, {}}));  // islands, 1 m apart
  struct Case {
    const char* what;
    Vector3 destination;
    Vector3 expectedStop;
  };
  // BuildMesh uses default settings too, so this is the margin by which the walkable area ends
  // short of each floor edge. The floor ending at z = 3 is walkable up to 3 - r, and the one
  // ending at x = 0 up to -r.
  const float r = NavMeshSettings{}.agentRadius;
  const Case cases[] = {
      {"beside the floor's edge", {-4, 0, 4}, {-4, 0, 3 - r}},
      {"above the floor", {-4, 1.5f, 0}, {-4, 0, 0}},
      {"on an island it cannot reach", {3, 0, 0}, {-r, 0, 0}},
  };
  for (const Case& c : cases) {
    const NavAgentId id = crowd.AddAgent({-5, 0, 0}, Walker());
    ASSERT_TRUE(crowd.SetDestination(id, c.destination)) << c.what;
    EXPECT_TRUE(StepUntil(crowd, [&] { return Arrived(crowd, id, c.expectedStop, 0.15f); }, 10))
        << c.what << ": stands at " << crowd.Position(id);
    crowd.RemoveAgent(id);
  }
}

TEST(NavCrowdDestination, NoSurfaceNearTheDestinationIsRefusedAndChangesNothing) {
  NavCrowd crowd(BuildMesh(Room(false)));
  const NavAgentId id = crowd.AddAgent({-4, 0, 0}, Walker());
  ASSERT_TRUE(crowd.SetDestination(id, {4, 0, 0}));
  Step(crowd, 10);

  // The floor ends at x = 6, so this point lies 34 m beyond it.
  EXPECT_FALSE(crowd.SetDestination(id, {40, 0, 0}));
  // The optional must hold a value before the next line dereferences it, hence ASSERT instead of
  // EXPECT.
  ASSERT_TRUE(crowd.Destination(id).has_value());
  EXPECT_LT(Vector3::Distance(*crowd.Destination(id), {4, 0, 0}), 1e-3f);
  EXPECT_TRUE(StepUntil(crowd, [&] { return Arrived(crowd, id, {4, 0, 0}); }, 10));
}

TEST(NavCrowdRebuild, ObstacleAppearingChangesThePathAndAgentsKeepPlaceAndDestination) {
  NavCrowd crowd(BuildMesh(Room(false)));
  const Vector3 target{4, 0, -2};
  const NavAgentId walker = crowd.AddAgent({-4, 0, -2}, Walker());
  const NavAgentId stander = crowd.AddAgent({-4, 0, 2}, Walker());
  ASSERT_TRUE(crowd.SetDestination(walker, target));
  Step(crowd, 20);
  // 20 frames are a third of a second, so at 3 m/s the walker has covered at most 1 m from x = -4.
  ASSERT_LT(crowd.Position(walker).x, -1.0f) << "still short of where the wall will be";
  // Two corners are a straight line from start to end. The same query after the rebuild must
  // return more, because the wall then forces a bend.
  EXPECT_EQ(crowd.Mesh().FindPath(crowd.Position(walker), target).corners.size(), 2u);

  const Vector3 walkerBefore = crowd.Position(walker), standerBefore = crowd.Position(stander);
  const Vector3 velocityBefore = crowd.Velocity(walker);
  crowd.Rebuild(BuildMesh(Room(true)));

  EXPECT_LT(Vector3::Distance(crowd.Position(walker), walkerBefore), 1e-3f);
  EXPECT_LT(Vector3::Distance(crowd.Position(stander), standerBefore), 1e-3f);
  // Checked before any update: the rebuild carries the velocity over, so a walking agent does not
  // halt when the surface changes.
  EXPECT_EQ(crowd.Velocity(walker), velocityBefore);
  ASSERT_TRUE(crowd.Destination(walker).has_value());
  EXPECT_LT(Horizontal(*crowd.Destination(walker), target), 1e-3f);
  EXPECT_FALSE(crowd.Destination(stander).has_value());
  EXPECT_GT(crowd.Mesh().FindPath(crowd.Position(walker), target).corners.size(), 2u);

  const auto check = NeverInside(crowd, walker, kWall, 0.15f);
  EXPECT_TRUE(StepUntil(crowd, [&] { return Arrived(crowd, walker, target); }, 20, check));
  EXPECT_EQ(crowd.Position(stander), standerBefore);
}

TEST(NavCrowdRebuild, AgentWhosePlaceBecomesAnObstacleMovesToTheNearestSurface) {
  NavCrowd crowd(BuildMesh(Room(false)));
  const NavAgentId id = crowd.AddAgent({0, 0, -1}, Walker());
  crowd.Rebuild(BuildMesh(Room(true)));

  EXPECT_TRUE(crowd.IsOnSurface(id));
  EXPECT_FALSE(InFootprint(crowd.Position(id), kWall, 0.15f));
  // The wall is only 0.2 m thick on either side of x = 0, so the way out sideways, clearance
  // included, stays under a metre. A larger shift would mean that the agent was put somewhere
  // other than the nearest surface.
  EXPECT_LT(Horizontal(crowd.Position(id), {0, 0, -1}), 1.0f);
  EXPECT_TRUE(crowd.SetDestination(id, {4, 0, -1}));
}

TEST(NavCrowdRebuild, WalkingAgentStopsWhenItsDestinationLeavesTheSurface) {
  // The two floors share the edge x = 0, so the agent can first be sent from one to the other.
  NavCrowd crowd(BuildMesh({{Floor(-6, 0, -3, 3), Floor(0, 12, -3, 3)}, {}}));
  const NavAgentId id = crowd.AddAgent({-4, 0, 0}, Walker());
  ASSERT_TRUE(crowd.SetDestination(id, {10, 0, 0}));
  Step(crowd, 10);

  crowd.Rebuild(BuildMesh({{Floor(-6, 0, -3, 3)}, {}}));  // the far floor is gone
  const Vector3 stop = crowd.Position(id);
  // Again no update has run: Rebuild itself ends the walk. The remaining floor ends 10 m short of
  // the destination.
  EXPECT_EQ(crowd.Velocity(id), Vector3::Zero());
  Step(crowd, 60);
  EXPECT_EQ(crowd.Position(id), stop);
}

TEST(NavCrowdAgents, WarpMovesAtOnceAndWalksOn) {
  NavCrowd crowd(BuildMesh(Room(true)));
  const NavAgentId id = crowd.AddAgent({-4, 0, -2}, Walker());
  ASSERT_TRUE(crowd.SetDestination(id, {4, 0, -2}));
  Step(crowd, 10);

  // The warp lands on the far side of the wall, so the rest of the way to the target no longer
  // needs the gap. The destination survives the warp.
  ASSERT_TRUE(crowd.Warp(id, {3, 0, 2}));
  EXPECT_LT(Horizontal(crowd.Position(id), {3, 0, 2}), 1e-3f);
  EXPECT_EQ(crowd.Velocity(id), Vector3::Zero());
  // A refused warp must also leave the walk intact, which the arrival below confirms.
  EXPECT_FALSE(crowd.Warp(id, {30, 0, 0}));
  EXPECT_TRUE(StepUntil(crowd, [&] { return Arrived(crowd, id, {4, 0, -2}); }, 10));
}

// Adding an agent far from the mesh succeeds and yields a usable id, but the agent keeps its exact
// position and refuses destinations until Warp puts it on the surface.
TEST(NavCrowdAgents, AgentAddedAwayFromTheSurfaceStandsOffItUntilWarped) {
  NavCrowd crowd(BuildMesh(Room(false)));
  const NavAgentId id = crowd.AddAgent({30, 0, 0}, Walker());
  EXPECT_FALSE(crowd.IsOnSurface(id));
  EXPECT_FALSE(crowd.SetDestination(id, {0, 0, 0}));
  Step(crowd, 10);
  EXPECT_EQ(crowd.Position(id), Vector3(30, 0, 0));

  ASSERT_TRUE(crowd.Warp(id, {-4, 0, 0}));
  EXPECT_TRUE(crowd.IsOnSurface(id));
  EXPECT_TRUE(crowd.SetDestination(id, {0, 0, 0}));
}

// With room for two agents, the third is refused. Removing one makes room again, yet the newcomer
// gets a fresh id, so a stale id raises KeyNotFoundError and cannot reach another agent.
TEST(NavCrowdAgents, IdsStayValidUntilRemovedAndAreNeverReused) {
  NavCrowdSettings settings;
  settings.maxAgents = 2;
  NavCrowd crowd(BuildMesh(Room(false)), settings);
  const NavAgentId a = crowd.AddAgent({-4, 0, 0}, Walker());
  const NavAgentId b = crowd.AddAgent({4, 0, 0}, Walker());
  EXPECT_THROW(crowd.AddAgent({0, 0, 0}, Walker()), ArgumentError);

  crowd.RemoveAgent(a);
  EXPECT_THROW((void)crowd.Position(a), KeyNotFoundError);
  const NavAgentId c = crowd.AddAgent({0, 0, 0}, Walker());
  EXPECT_NE(c, a);
  // Ids must also keep pointing at the same agents across a rebuild, even after a removal and a
  // later addition.
  crowd.Rebuild(BuildMesh(Room(false)));
  EXPECT_LT(Horizontal(crowd.Position(b), {4, 0, 0}), 1e-3f);
  EXPECT_LT(Horizontal(crowd.Position(c), {0, 0, 0}), 1e-3f);
}

TEST(NavCrowdAgents, ParamsOutsideTheirLimitsAreRefusedNamingTheField) {
  NavCrowd crowd(BuildMesh(Room(false)));
  struct Case {
    const char* field;
    NavAgentParams params;
  };
  // Starts from default parameters and changes one field, so a refusal can be put down to that
  // field alone.
  auto with = [](auto change) {
    NavAgentParams p;
    change(p);
    return p;
  };
  const Case cases[] = {
      {"radius", with([](NavAgentParams& p) { p.radius = 0; })},
      {"radius", with([](NavAgentParams& p) { p.radius = 5; })},  // above maxAgentRadius
      {"height", with([](NavAgentParams& p) { p.height = 0; })},
      {"maxSpeed", with([](NavAgentParams& p) { p.maxSpeed = -1; })},
      {"maxAcceleration", with([](NavAgentParams& p) { p.maxAcceleration = 0; })},
      {"stoppingDistance", with([](NavAgentParams& p) { p.stoppingDistance = -0.5f; })},
  };
  for (const Case& c : cases) {
    try {
      crowd.AddAgent({0, 0, 0}, c.params);
      // Reached only when AddAgent did not throw; without it, an accepted bad value would pass
      // unnoticed.
      ADD_FAILURE() << c.field << " was accepted";
    } catch (const ArgumentError& e) {
      EXPECT_NE(std::string(e.what()).find(std::string("NavAgentParams.") + c.field), std::string::npos) << e.what();
    }
  }
  const NavAgentId id = crowd.AddAgent({0, 0, 0}, Walker());
  // The lower limit also holds after creation. Zero is accepted by SetSpeed and means standing
  // still; a negative speed throws.
  EXPECT_THROW(crowd.SetSpeed(id, -1), ArgumentError);
}

}  // namespace
}  // namespace engine
