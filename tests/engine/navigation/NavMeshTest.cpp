/*
 * Builds navigation meshes from small box scenes and checks paths, nearest points and on-surface
 * queries against answers worked out from box edges, the agent radius and headroom. Scenes meant
 * to succeed go through BuildMesh, which throws the build's error text; the table of bad input
 * calls NavMesh::Build directly so that it can read that text. No mesh is shared between tests, so
 * they can run in any order.
 */
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/navigation/NavTestScene.h"

namespace engine {
namespace {

using navtest::BuildMesh;
using navtest::Floor;
using navtest::InFootprint;
using navtest::Obstacle;

// A 12 x 6 m room with a wall across its middle; the way round is the 1.5 m gap at z > 1.5.
struct WallRoom {
  // Spans z -3 to 1.5, flush with the floor edge at z = -3, so there is no way round on that side.
  // It must stay declared before `input`, whose initialiser reads it.
  NavBox wall = Obstacle(0, -0.75f, 0.2f, 2.25f);
  NavMeshInput input{{Floor(-6, 6, -3, 3)}, {wall}};
};

// Every point of the path, sampled every 5 cm, lies outside the box grown by `margin`.
void ExpectPathAvoids(const NavPath& path, const NavBox& box, float margin) {
  for (size_t i = 0; i + 1 < path.corners.size(); ++i) {
    const Vector3 a = path.corners[i], b = path.corners[i + 1];
    // The added 1 keeps the divisor above zero when two corners coincide and the spacing within 5
    // cm: 0.12 m gives 1 + 2 = 3 steps of 4 cm.
    const int samples = 1 + static_cast<int>(Vector3::Distance(a, b) / 0.05f);
    for (int s = 0; s <= samples; ++s) {
      const Vector3 p = Vector3::LerpUnclamped(a, b, static_cast<float>(s) / samples);
      // A failed ASSERT leaves only this helper, at the first bad sample; the calling test carries
      // on.
      ASSERT_FALSE(InFootprint(p, box, margin)) << "path runs through the obstacle at " << p;
    }
  }
}

TEST(NavMeshPath, GoesAroundAnObstacleNeverThroughIt) {
  WallRoom room;
  const NavMesh mesh = BuildMesh(room.input);
  // Both ends lie at z = -2, within the wall's z range, so the direct line between them is
  // blocked.
  const NavPath path = mesh.FindPath({-4, 0, -2}, {4, 0, -2});

  ASSERT_TRUE(path.Found());
  EXPECT_FALSE(path.partial);
  EXPECT_GT(path.corners.size(), 2u) << "a straight line would cross the wall";
  EXPECT_LT(navtest::Horizontal(path.corners.front(), {-4, 0, -2}), 0.01f);
  EXPECT_LT(navtest::Horizontal(path.corners.back(), {4, 0, -2}), 0.01f);
  // Half the agent radius: the rest goes to voxel rounding and outline simplification.
  ExpectPathAvoids(path, room.wall, mesh.Settings().agentRadius / 2);
  bool usesGap = false;
  for (Vector3 c : path.corners) usesGap = usesGap || c.z > 1.5f;
  EXPECT_TRUE(usesGap);
}

TEST(NavMeshPath, UnreachableEndGivesPartialPathToNearestReachablePoint) {
  // Two islands with a 1 m gap between them.
  const NavMesh mesh = BuildMesh({{Floor(-6, 0, -3, 3), Floor(1, 4, -3, 3)}, {}});
  const NavPath path = mesh.FindPath({-4, 0, 0}, {3, 0, 0});

  ASSERT_TRUE(path.Found());
  EXPECT_TRUE(path.partial);
  const Vector3 end = path.corners.back();
  // The left island ends at x = 0 and its surface is drawn in by the agent radius, so the closest
  // reachable point to the goal is at x = -radius, with the goal's own z.
  EXPECT_NEAR(end.x, -mesh.Settings().agentRadius, 0.15f);
  EXPECT_NEAR(end.z, 0, 0.15f);
}

TEST(NavMeshPath, NoSurfaceNearAnEndGivesNoPath) {
  const NavMesh mesh = BuildMesh({{Floor(-6, 6, -3, 3)}, {}});
  // The first query fails at its end, 34 m past the floor edge; the second at its start, 30 m
  // above the floor.
  EXPECT_FALSE(mesh.FindPath({0, 0, 0}, {40, 0, 0}).Found());
  EXPECT_FALSE(mesh.FindPath({0, 30, 0}, {1, 0, 0}).Found());
}

// Floor x in [-10, 10], z in [-5, 5]; obstacles of every kind the surface must respect.
NavMeshInput ProbeScene() {
  // Centre height less half height gives the headroom under the hanging boxes: 1.25 - 0.25 = 1 m
  // at z = 0 and 2.75 - 0.25 = 2.5 m at z = 3. The diamond's corners reach 1.41 m from its centre,
  // further than its half size of 1 m.
  return {{Floor(-10, 10, -5, 5)},
          {Obstacle(-6, 0, 0.5f, 0.5f),
           Obstacle(-2, 0, 1, 1, 1, Quaternion::Euler(0, 45, 0)),  // a diamond seen from above
           Obstacle(2, 0, 1, 1, 3),                                // taller than the agent
           {{6, 1.25f, 0}, {1, 0.25f, 1}},                         // hanging below head height
           {{6, 2.75f, 3}, {1, 0.25f, 1}}}};                       // hanging above head height
}

TEST(NavMeshSurface, IsOnMeshFollowsFloorsAndObstacles) {
  const NavMesh mesh = BuildMesh(ProbeScene());
  struct Case {
    const char* what;
    Vector3 point;
    bool onMesh;
  };
  // The box at x = -6 ends at -5.5, so -5.3 is only 0.2 m away and too close. On the diamond, 1.2
  // m along x is inside the 1.41 m corner, while (1.1, 1.1) is 1.56 m out along the diagonal and
  // so 0.56 m clear of the face; a mesh that used the bounding square would fail there.
  const Case cases[] = {
      {"open floor", {0, 0, 3}, true},
      {"open floor, 0.3 m above", {0, 0.3f, 3}, true},
      {"open floor, 1 m above", {0, 1, 3}, false},
      {"below the floor slab", {0, -1, 3}, false},
      {"inside a box", {-6, 0, 0}, false},
      {"within the agent radius of a box", {-5.3f, 0, 0}, false},
      {"clear of a box", {-5.2f, 0, 1.5f}, true},
      {"inside a rotated box", {-2 + 1.2f, 0, 0}, false},
      {"beside a rotated box, inside its unrotated outline", {-2 + 1.1f, 0, 1.1f}, true},
      {"under a tall box", {2, 0, 0}, false},
      {"under a box hanging below head height", {6, 0, 0}, false},
      {"under a box hanging above head height", {6, 0, 3}, true},
      {"within the agent radius of the floor edge", {9.8f, 0, 0}, false},
      {"beyond the floor", {11, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(mesh.IsOnMesh(c.point), c.onMesh) << c.what << " at " << c.point;
}

TEST(NavMeshSurface, FloorsCountWithTheirOwnShapeAndTheirUndersides) {
  const NavBox turned{{25, -0.1f, 0}, {4, 0.1f, 1}, Quaternion::Euler(0, 30, 0)};
  // The block (y 1 to 2.2) and the slab (y 2.5 to 2.7) are passed as floors with no obstacles, so
  // a floor's underside must limit headroom by itself.
  const NavMesh mesh = BuildMesh({{Floor(-10, 10, -5, 5),
                                   turned,
                                   {{-5, 1.6f, 0}, {1, 0.6f, 1}},  // a block with 1 m of room below it
                                   {{5, 2.6f, 0}, {1, 0.1f, 1}}},  // a slab with 2.5 m of room below it
                                  {}});
  struct Case {
    const char* what;
    Vector3 point;
    bool onMesh;
  };
  // Points on the turned floor are given in its own frame, where y = 0.1 lifts them from its
  // centre to its top. Local z = 2.5 is 1.5 m past its side, yet still inside the axis-aligned
  // outline around it.
  const Case cases[] = {
      {"along a turned floor", turned.center + turned.rotation * Vector3(3, 0.1f, 0), true},
      {"inside a turned floor's outline, off its shape", turned.center + turned.rotation * Vector3(0, 0.1f, 2.5f),
       false},
      {"on top of a block", {-5, 2.2f, 0}, true},
      {"under a block whose underside is lower than the agent", {-5, 0, 0}, false},
      {"under a slab higher than the agent", {5, 0, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(mesh.IsOnMesh(c.point), c.onMesh) << c.what << " at " << c.point;
}

TEST(NavMeshSurface, NearestPointLeavesAnObstacleOrIsNothingWhenFar) {
  const NavMesh mesh = BuildMesh(ProbeScene());
  const NavBox box = Obstacle(-6, 0, 0.5f, 0.5f);

  const auto nearest = mesh.FindNearestPoint({-6, 0, 0.2f}, {2, 2, 2});
  ASSERT_TRUE(nearest.has_value());
  EXPECT_FALSE(InFootprint(*nearest, box, 0.15f));
  EXPECT_LT(navtest::Horizontal(*nearest, {-6, 0, 0.2f}), 1.0f);
  EXPECT_TRUE(mesh.IsOnMesh(*nearest));

  // The floor ends at x = 10, so a search reaching 2 m from x = 30 finds nothing and returns
  // empty, whereas a negative half extent is a caller's mistake and throws.
  EXPECT_FALSE(mesh.FindNearestPoint({30, 0, 0}, {2, 2, 2}).has_value());
  EXPECT_THROW((void)mesh.FindNearestPoint({0, 0, 0}, {-1, 1, 1}), ArgumentError);
}

TEST(NavMeshBuild, BadInputGivesAnErrorNamingTheFieldAndNoMesh) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void(NavMeshInput&, NavMeshSettings&)> change;
    std::string expected;
  };
  // The indexed cases rely on WallRoom having one floor and one obstacle. The last three use
  // well-formed values that leave nothing to walk on, such as a 14 x 8 m obstacle over the 12 x 6
  // m floor.
  const std::vector<Case> cases = {
      {"no floor", [](NavMeshInput& in, NavMeshSettings&) { in.floors.clear(); }, "NavMeshInput.floors is empty"},
      {"zero cell size", [](NavMeshInput&, NavMeshSettings& s) { s.cellSize = 0; }, "NavMeshSettings.cellSize"},
      {"negative cell size", [](NavMeshInput&, NavMeshSettings& s) { s.cellSize = -0.1f; }, "NavMeshSettings.cellSize"},
      {"NaN cell size", [nan](NavMeshInput&, NavMeshSettings& s) { s.cellSize = nan; }, "NavMeshSettings.cellSize"},
      {"zero cell height", [](NavMeshInput&, NavMeshSettings& s) { s.cellHeight = 0; }, "NavMeshSettings.cellHeight"},
      {"agent under 3 cells tall", [](NavMeshInput&, NavMeshSettings& s) { s.agentHeight = 0.2f; },
       "NavMeshSettings.agentHeight"},
      {"negative radius", [](NavMeshInput&, NavMeshSettings& s) { s.agentRadius = -1; }, "NavMeshSettings.agentRadius"},
      {"vertical slope", [](NavMeshInput&, NavMeshSettings& s) { s.maxSlopeDegrees = 90; },
       "NavMeshSettings.maxSlopeDegrees"},
      {"detail samples finer than a cell", [](NavMeshInput&, NavMeshSettings& s) { s.detailSampleDistance = 0.01f; },
       "NavMeshSettings.detailSampleDistance"},
      {"negative half extents", [](NavMeshInput& in, NavMeshSettings&) { in.floors[0].halfExtents.x = -1; },
       "NavMeshInput.floors[0].halfExtents"},
      {"NaN centre", [nan](NavMeshInput& in, NavMeshSettings&) { in.obstacles[0].center.y = nan; },
       "NavMeshInput.obstacles[0].center"},
      {"zero rotation", [](NavMeshInput& in, NavMeshSettings&) { in.obstacles[0].rotation = {0, 0, 0, 0}; },
       "NavMeshInput.obstacles[0].rotation"},
      {"grid too large for the cell size",
       [](NavMeshInput& in, NavMeshSettings&) { in.floors[0] = Floor(-500, 500, -3, 3); }, "raise cellSize"},
      {"floor too steep",
       [](NavMeshInput& in, NavMeshSettings&) { in.floors[0].rotation = Quaternion::Euler(60, 0, 0); },
       "no walkable area"},
      {"floor narrower than the agent",
       [](NavMeshInput& in, NavMeshSettings&) { in.floors[0] = Floor(-6, 6, 0, 0.5f); }, "no walkable area"},
      {"floor covered by an obstacle",
       [](NavMeshInput& in, NavMeshSettings&) { in.obstacles.push_back(Obstacle(0, 0, 7, 4)); }, "no walkable area"},
  };
  for (const Case& c : cases) {
    NavMeshInput input = WallRoom().input;
    NavMeshSettings settings;
    c.change(input, settings);
    const NavMeshBuildResult result = NavMesh::Build(input, settings);
    EXPECT_FALSE(result.mesh.has_value()) << c.what;
    // An empty error text fails here too, since find() then returns npos.
    EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.what << ": " << result.error;
  }
}

TEST(NavMeshBuild, EveryPartitionBuildsAUsableSurface) {
  // A new NavPartition value has to be added to this list by hand to be covered.
  for (NavPartition partition : {NavPartition::Watershed, NavPartition::Monotone}) {
    NavMeshSettings settings;
    settings.partition = partition;
    settings.detailSampleDistance = 0.6f;
    WallRoom room;
    const NavMesh mesh = BuildMesh(room.input, settings);
    const NavPath path = mesh.FindPath({-4, 0, -2}, {4, 0, -2});
    ASSERT_TRUE(path.Found()) << static_cast<int>(partition);
    EXPECT_FALSE(path.partial) << static_cast<int>(partition);
    ExpectPathAvoids(path, room.wall, settings.agentRadius / 2);
  }
}

TEST(NavMeshBuild, MovedFromMeshRefusesQueries) {
  NavMesh mesh = BuildMesh(WallRoom().input);
  // The mesh moved to must keep answering, while the source remains an object whose queries throw.
  NavMesh other = std::move(mesh);
  EXPECT_TRUE(other.IsOnMesh({-4, 0, -2}));
  EXPECT_THROW((void)mesh.IsOnMesh({-4, 0, -2}), MissingReferenceError);  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace engine
