/*
 * Runs WalkableSurface, NavAgent and SurfaceClamp inside a live scene and checks the object
 * transforms that result. The tests describe the ground with NavigationMark boxes, add a surface
 * component, and run a frame so that it builds its mesh from them. Later changes to the marks are
 * followed by an explicit Rebuild. Agents are then steered by destination and speed, while clamped
 * objects are placed directly and corrected by the next frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/navigation/WalkableSurface.h"
#include "support/SceneFixture.h"

using namespace engine;

// The helpers only create objects and set fields; building the mesh and joining the crowd wait for
// the frames a test runs afterwards.
class WalkableSurfaceTest : public SceneTest {
 protected:
  // The size is the full extent about the centre. A floor at y = -0.5 with height 1 thus has its
  // top at y = 0, and a width of 24 reaches from x = -12 to 12.
  SceneObject& Mark(const char* name, NavigationMarkKind kind, Vector3 at, Vector3 size) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& m = o.AddComponent<NavigationMark>();
    m.kind = kind;
    m.size = size;
    return o;
  }
  NavAgent& Agent(Vector3 at) {
    SceneObject& o = scene.CreateObject("customer");
    o.GetTransform().SetPosition(at);
    return o.AddComponent<NavAgent>();
  }
};

TEST_F(WalkableSurfaceTest, AnAgentWalksAroundAnObstacleAndStandsStillAtSpeedZero) {
  Mark("floor", NavigationMarkKind::Floor, {0, -0.5f, 0}, {24, 1, 16});
  Mark("shelf", NavigationMarkKind::Obstacle, {0, 1, 0}, {2, 2, 8});
  auto& surface = scene.CreateObject("surface").AddComponent<WalkableSurface>();
  NavAgent& agent = Agent({-5, 0, 0});
  Frames(1);
  ASSERT_EQ(surface.BuildCount(), 1);
  EXPECT_TRUE(agent.SetDestination({5, 0, 0}));
  // Stays at 100 if the agent never comes level with the shelf. The check on the final x value
  // rules that case out.
  float nearestToShelfCentre = 100;
  for (int i = 0; i < 60 * 10; ++i) {
    scene.Step(16667);
    const Vector3 p = agent.GetTransform().Position();
    // The shelf covers x from -1 to 1 and z from -4 to 4. Only positions within its x range count,
    // and there the distance from the centre line must exceed 4.
    if (std::fabs(p.x) < 1.0f) nearestToShelfCentre = std::min(nearestToShelfCentre, std::fabs(p.z));
  }
  EXPECT_NEAR(agent.GetTransform().Position().x, 5.0f, 0.3f);
  EXPECT_GT(nearestToShelfCentre, 4.0f) << "the path went round the shelf, not through it";
  agent.SetDestination({-5, 0, 0});
  // The new destination is given first and the speed is zeroed before any frame runs, so the agent
  // must not take even one step towards it.
  agent.SetSpeed(0);
  const Vector3 before = agent.GetTransform().Position();
  Frames(60);
  EXPECT_EQ(agent.GetTransform().Position(), before);
}

// The crowd steps 30 times a second; between steps the objects move on at their last velocity,
// so at every frame rate an agent's object moves a little every frame, never a whole step at once.
TEST_F(WalkableSurfaceTest, AWalkingAgentMovesEveryFrameAtItsSpeedWhateverTheFrameRate) {
  Mark("floor", NavigationMarkKind::Floor, {0, -0.5f, 0}, {40, 1, 8});
  scene.CreateObject("surface").AddComponent<WalkableSurface>();
  NavAgent& agent = Agent({-15, 0, 0});
  agent.speed = 3;
  Frames(1);
  agent.SetDestination({15, 0, 0});
  Seconds(1);  // up to speed
  // At 3 m/s these frames should move the object by about 0.05, 0.021, 0.12 and 0.3 m. The
  // shortest needs nearly five frames for one crowd step, the longest spans three steps. All 48
  // frames add up to about 5.9 m, so the agent stays far from its target and has no reason to slow
  // down.
  for (const Micros frame : {Micros{16667}, Micros{6944}, Micros{40000}, Micros{100000}}) {
    SCOPED_TRACE("frame of " + std::to_string(frame) + " us");
    for (int i = 0; i < 12; ++i) {
      const float x = agent.GetTransform().Position().x;
      scene.Step(frame);
      const float moved = agent.GetTransform().Position().x - x;
      const float expected = 3.0f * MicrosToSeconds(frame);
      // The tolerance is 8 percent of the expected distance plus a tenth of a millimetre, so a
      // frame without movement or with a whole step's jump fails.
      EXPECT_NEAR(moved, expected, 0.08f * expected + 1e-4f) << "frame " << i;
    }
  }
}

TEST_F(WalkableSurfaceTest, AnAgentStoppedBetweenStepsStandsWhereItIsSeen) {
  Mark("floor", NavigationMarkKind::Floor, {0, -0.5f, 0}, {40, 1, 8});
  scene.CreateObject("surface").AddComponent<WalkableSurface>();
  NavAgent& agent = Agent({-15, 0, 0});
  Frames(1);
  agent.SetDestination({15, 0, 0});
  // The first stop comes after 61 frames in all, the second after 61 + 4 + 61 = 126, so one falls
  // on an odd and the other on an even frame.
  for (const int frames : {60, 61}) {  // stopped on a frame with a step and on one without
    agent.SetSpeed(3.5f);
    Frames(frames);
    const Vector3 seen = agent.GetTransform().Position();
    // The object may be ahead of the crowd's last step by the distance it has moved on since.
    // Stopping must keep that visible place and not pull the object back.
    agent.SetSpeed(0);
    for (int i = 0; i < 4; ++i) {
      Frames(1);
      EXPECT_EQ(agent.GetTransform().Position(), seen) << "stopped after " << frames << " frames, " << i + 1 << " later";
    }
  }
}

// An agent that joins a running crowd, or whose place a new surface moves, is shown at its place
// in the crowd from the next frame on, whether or not that frame steps the crowd.
TEST_F(WalkableSurfaceTest, AnAgentIsShownAtItsPlaceFromTheFrameItJoinsOrTheSurfaceMovesIt) {
  Mark("floor", NavigationMarkKind::Floor, {0, -0.5f, 0}, {20, 1, 20});
  WalkableSurface& surface = scene.CreateObject("surface").AddComponent<WalkableSurface>();
  Frames(1);
  // The first pass adds its agent after 1 frame. That pass runs 4 frames, so the second adds its
  // agent after 1 + 4 + 1 = 6, which puts the two joins on opposite sides of the crowd's step
  // rhythm.
  for (const int parity : {0, 1}) {
    SCOPED_TRACE("joined after " + std::to_string(1 + parity) + " frames");
    Frames(parity);
    NavAgent& agent = Agent({5, 0, 2});  // no destination: it stands
    Frames(1);
    EXPECT_NEAR(Vector3::Distance(agent.GetTransform().Position(), {5, 0, 2}), 0.0f, 0.01f);
    Frames(1);
    EXPECT_NEAR(Vector3::Distance(agent.GetTransform().Position(), {5, 0, 2}), 0.0f, 0.01f);

    // A counter appears where the agent stands: it is moved to the counter's edge at once.
    SceneObject& counter = Mark("counter", NavigationMarkKind::Obstacle, {5, 1, 2}, {2, 2, 2});
    ASSERT_TRUE(surface.Rebuild());
    Frames(1);
    const Vector3 p = agent.GetTransform().Position();
    // The counter reaches 1 m from its centre along x and z. The larger of the two offsets
    // therefore tells whether a point is outside the square, and 1.1 asks for some clearance as
    // well.
    EXPECT_GT(std::max(std::fabs(p.x - 5), std::fabs(p.z - 2)), 1.1f) << "still inside the counter at " << p;
    scene.Destroy(agent.Object());
    scene.Destroy(counter);
    // The frame and the rebuild restore an empty floor, so the next pass does not start with this
    // counter in the mesh.
    Frames(1);
    ASSERT_TRUE(surface.Rebuild());
  }
}

TEST_F(WalkableSurfaceTest, ARebuildAfterAnObstacleAppearsChangesThePath) {
  Mark("floor", NavigationMarkKind::Floor, {0, -0.5f, 0}, {24, 1, 16});
  SceneObject& wall = Mark("wall", NavigationMarkKind::Obstacle, {0, 1, 0}, {1, 2, 30});
  // Inactive while the surface is first built, so the agent sets off on a path straight across. At
  // 30 m long against a floor 16 m deep, the wall leaves no way round once it is active.
  wall.SetActive(false);
  auto& surface = scene.CreateObject("surface").AddComponent<WalkableSurface>();
  NavAgent& agent = Agent({-5, 0, 0});
  Frames(1);
  agent.SetDestination({5, 0, 0});
  Frames(20);
  wall.SetActive(true);
  ASSERT_TRUE(surface.Rebuild());
  Seconds(6);
  EXPECT_LT(agent.GetTransform().Position().x, 0.0f) << "the new wall cuts the floor in two";
  // Being cut off does not clear the destination: the agent waits on its side and still has one.
  ASSERT_TRUE(agent.Destination());
}

TEST_F(WalkableSurfaceTest, NoWalkableFloorIsAClearErrorAndNegativeSpeedStops) {
  // Must exist before the first frame, because that is when the failed build logs its error.
  LogCapture log;
  auto& surface = scene.CreateObject("surface").AddComponent<WalkableSurface>();
  Frames(1);
  EXPECT_EQ(surface.BuildCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "no walkable floor"), 1);
  NavAgent& agent = Agent({0, 0, 0});
  agent.SetSpeed(-2);
  // The component turns a negative speed into zero and logs an error naming the field, whereas
  // NavCrowd::SetSpeed throws for the same input.
  EXPECT_EQ(agent.Speed(), 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Error, "\"speed\""), 1);
}

TEST_F(WalkableSurfaceTest, AClampedObjectIsTakenBackOntoTheSurfaceButNotMovedWhileOnIt) {
  Mark("floor", NavigationMarkKind::Floor, {0, -0.5f, 0}, {10, 1, 10});
  Mark("counter", NavigationMarkKind::Obstacle, {0, 1, 0}, {2, 2, 2});
  scene.CreateObject("surface").AddComponent<WalkableSurface>();
  SceneObject& body = scene.CreateObject("character");
  body.AddComponent<SurfaceClamp>();
  body.GetTransform().SetPosition({-3, 0, -3});
  Frames(1);
  // Compared exactly: an object already on the surface must not be nudged at all.
  EXPECT_EQ(body.GetTransform().Position(), Vector3(-3, 0, -3));
  body.GetTransform().SetPosition({6, 0, 0});  // walked out through the wall
  Frames(1);
  // The floor is 10 m wide and so ends at x = 5, which leaves 0.3 m for the radius.
  EXPECT_NEAR(body.GetTransform().Position().x, 4.7f, 0.1f) << "the floor edge less the agent radius";
  body.GetTransform().SetPosition({0.2f, 0, 0});  // into the counter
  Frames(1);
  // The counter reaches from -1 to 1, so from x = 0.2 the shortest way out is past x = 1.
  EXPECT_GT(std::fabs(body.GetTransform().Position().x) + std::fabs(body.GetTransform().Position().z), 1.0f);
}

// The object is not touched after the counter appears, so the correction has to come from the
// change of surface; checking only objects that have moved would leave it inside.
TEST_F(WalkableSurfaceTest, AStandingClampedObjectIsTakenBackWhenTheSurfaceChangesUnderIt) {
  Mark("floor", NavigationMarkKind::Floor, {0, -0.5f, 0}, {10, 1, 10});
  WalkableSurface& surface = scene.CreateObject("surface").AddComponent<WalkableSurface>();
  SceneObject& body = scene.CreateObject("character");
  body.AddComponent<SurfaceClamp>();
  body.GetTransform().SetPosition({0, 0, 0});
  Frames(2);
  ASSERT_EQ(body.GetTransform().Position(), Vector3(0, 0, 0));
  // A counter appears where the character stands; the character has not moved since.
  Mark("counter", NavigationMarkKind::Obstacle, {0, 1, 0}, {2, 2, 2});
  ASSERT_TRUE(surface.Rebuild());
  Frames(1);
  const Vector3 p = body.GetTransform().Position();
  // The centre is equally far from all four sides. Adding both offsets accepts an exit in any of
  // these directions.
  EXPECT_GT(std::fabs(p.x) + std::fabs(p.z), 1.0f) << "still inside the counter at " << p;
}
