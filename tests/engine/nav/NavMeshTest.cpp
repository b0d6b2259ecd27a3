/*
 * Builds navigation meshes from the triangle soups of Soup.h and checks what queries on them
 * answer. A test hands vertices and indices to build, or goes through begin, buildNextTile and
 * finish in that order, and then reads the result with nearest and findPath. Where a build should
 * fail or complain, a LogCapture is set up before the call so that it catches the message. The
 * tests share no mesh, just the search reach and the path-length helper.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "Soup.h"
#include "engine/core/Log.h"

using namespace engine;
using nav_test::Soup;

namespace {

// Reach of a query to each side of its point. The 2 m sideways lets a point at x = 19.9 find mesh
// that ends short of 18.7; the 4 m up and down still leaves the ground out of reach from a height
// of 20.
const Vec3 kExtents{2.0f, 4.0f, 2.0f};

// Adds up the straight legs. An empty or one-point path gives 0, so a failed search also fails the
// lower bounds on length below.
float length(const std::vector<Vec3>& path) {
  float sum = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) sum += glm::distance(path[i - 1], path[i]);
  return sum;
}

}  // namespace

TEST(NavMesh, OpenGroundGivesAStraightPath) {
  Soup s = nav_test::openGround();
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(s.vertices, s.indices));
  EXPECT_GT(mesh.polyCount(), 0);

  const auto path = mesh.findPath({-10, 0.5f, -10}, {10, 0.5f, 10}, kExtents);
  // Start and end alone: a third point would be a bend on ground that has nothing to go round.
  ASSERT_EQ(path.size(), 2u);
  EXPECT_NEAR(path.front().x, -10, 0.01f);
  EXPECT_NEAR(path.back().z, 10, 0.01f);
  EXPECT_NEAR(path.back().y, 0, 0.3f);  // on the ground, not at the query height

  // The edge is eroded by the truck's radius: a point at the rim snaps inwards.
  const auto rim = mesh.nearest({19.9f, 0, 0}, kExtents);
  ASSERT_TRUE(rim);
  // The ground ends at x = 20, so this asks for a margin of more than 1.3 m.
  EXPECT_LT(rim->position.x, 19.9f - 1.2f);
  EXPECT_FALSE(mesh.nearest({0, 20, 0}, kExtents));
}

TEST(NavMesh, PathGoesRoundAWall) {
  Soup s = nav_test::groundWithWall();
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(s.vertices, s.indices));

  const auto path = mesh.findPath({0, 0, -10}, {0, 0, 10}, kExtents);
  // The fewest points of a detour are start, one corner and end. The assertion also guards the
  // dereference of max_element below, which needs a path that is not empty.
  ASSERT_GE(path.size(), 3u);
  EXPECT_NEAR(glm::distance(path.back(), Vec3(0, 0, 10)), 0.0f, 0.3f);
  const float widest = std::max_element(path.begin(), path.end(), [](Vec3 a, Vec3 b) { return a.x < b.x; })->x;
  EXPECT_GT(widest, 10.0f);  // through the gap
  // The direct line is 20 m. Even brushing the wall's end at x = 10 takes about 28.6 m, and the
  // clearance kept from the wall pushes it past 30.
  EXPECT_GT(length(path), 30.0f);

}

TEST(NavMesh, NoPathClimbsOntoAHighBlock) {
  Soup s = nav_test::openGround();
  s.box({-4, 0, -4}, {4, 3, 4});
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(s.vertices, s.indices));
  // The small reach matters: from y = 3 it ends at y = 2, so the ground at 0 cannot be what is
  // found.
  ASSERT_TRUE(mesh.nearest({0, 3, 0}, {1, 1, 1}));  // its top is walkable, an island

  // Out of reach: the path ends on the ground below.
  const auto top = mesh.findPath({0, 0, -15}, {0, 3, 0}, kExtents);
  // A goal that cannot be reached gives a path that stops short, not an empty one, so its end
  // height has to tell ground (0) from block top (3).
  ASSERT_FALSE(top.empty());
  EXPECT_LT(top.back().y, 1.0f);
}

TEST(NavMesh, OnlyUpwardFacesAreGround) {
  // A ceiling: the same square wound the other way faces down.
  Soup ceiling;
  // The first two edges run along +x and then +z, and their cross product points to -y.
  // Soup::floor goes round the other way and gets +y.
  ceiling.quad({-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20});
  LogCapture log;
  NavMesh mesh;
  EXPECT_FALSE(mesh.build(ceiling.vertices, ceiling.indices));
  EXPECT_TRUE(log.contains(LogLevel::Error, "no walkable surface"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "wound the wrong way"));

  // A tall hollow block on its own: its top is ground, the inside of its bottom no floor.
  Soup s;
  s.box({-6, 0, -6}, {6, 5, 6});
  // Drops the ceiling's warning, which would otherwise fail the check for "wound" after the next
  // build.
  log.clear();
  ASSERT_TRUE(mesh.build(s.vertices, s.indices));
  EXPECT_FALSE(log.contains("wound"));
  EXPECT_TRUE(mesh.nearest({0, 5, 0}, {1, 1, 1}));
  // The reach ends at y = 1.2, far below the top at 5, so a hit here could come just from the
  // bottom face.
  EXPECT_FALSE(mesh.nearest({0, 0.2f, 0}, {1, 1, 1}));
}

TEST(NavMesh, LongTrackBuildsInLinkedTiles) {
  Soup s = nav_test::track(600.0f);
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(s.vertices, s.indices));
  EXPECT_GT(mesh.tileCount(), 8);

  const Vec3 start = nav_test::trackCentre(2.0f), goal = nav_test::trackCentre(590.0f);
  const auto path = mesh.findPath(start, goal, kExtents);
  ASSERT_FALSE(path.empty());
  EXPECT_LT(glm::distance(path.back(), goal), 1.0f);
  // Start and goal are 588 m apart in z alone. A path that broke off at a tile seam would miss
  // both this and the distance to the goal.
  EXPECT_GT(length(path), 580.0f);
}

// Built a tile at a time, with or without a finish half-way, the mesh is the one built at once, and
// answers nothing until it is finished.
TEST(NavMesh, ATileAtATimeBuildsTheSameMesh) {
  Soup s = nav_test::track(600.0f);
  NavMesh whole;
  ASSERT_TRUE(whole.build(s.vertices, s.indices));
  // End to end, then backwards over a middle stretch, then from 6 m beside the centre line, so
  // that links between tiles are crossed both ways.
  const std::vector<std::pair<Vec3, Vec3>> trips{{nav_test::trackCentre(2.0f), nav_test::trackCentre(590.0f)},
                                                 {nav_test::trackCentre(300.0f), nav_test::trackCentre(120.0f)},
                                                 {nav_test::trackCentre(50.0f) + Vec3(6, 0, 0), nav_test::trackCentre(420.0f)}};
  // With -1 the count never matches and the loop goes on to the last tile; 0 leaves all the tiles
  // to finish; 3 leaves it the rest after three.
  for (int finishAfter : {-1, 0, 3}) {
    SCOPED_TRACE(finishAfter);
    NavMesh staged;
    ASSERT_TRUE(staged.begin(s.vertices, s.indices));
    int tiles = 0;
    while (staged.building() && tiles != finishAfter) {
      // Tiles already built must stay hidden: the start of the track may be done by now, yet a
      // query there has to find nothing.
      EXPECT_TRUE(staged.empty());
      EXPECT_FALSE(staged.nearest(nav_test::trackCentre(2.0f), kExtents));
      if (!staged.buildNextTile()) break;
      ++tiles;
    }
    ASSERT_TRUE(staged.finish());
    EXPECT_FALSE(staged.building());
    EXPECT_EQ(staged.tileCount(), whole.tileCount());
    EXPECT_EQ(staged.polyCount(), whole.polyCount());
    // Compared exactly, without a tolerance: the order of work must not change a single path
    // point.
    for (const auto& [from, to] : trips) EXPECT_EQ(staged.findPath(from, to, kExtents), whole.findPath(from, to, kExtents));
  }
  // Nothing to build on: no build under way.
  LogCapture log;
  NavMesh none;
  EXPECT_FALSE(none.begin({}, {}));
  EXPECT_FALSE(none.building());
  // Without a begin that succeeded, finish has nothing to complete and reports failure.
  EXPECT_FALSE(none.finish());
}

TEST(NavMesh, BadInputIsLoggedAndLeavesTheMeshEmpty) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    NavMeshSettings settings;
  };
  NavMeshSettings zeroCell;
  zeroCell.cellSize = 0.0f;
  NavMeshSettings nanSlope;
  nanSlope.agentMaxSlope = nan;
  const std::vector<Vec3> quad{{-20, 0, -20}, {-20, 0, 20}, {20, 0, 20}, {20, 0, -20}};
  // Each row must leave no usable ground. In the index row both triangles point outside vertices 0
  // to 3 (7 and -1); the walls have area but stand upright. The last two rows pair a good quad
  // with one bad setting, so the setting alone can be the cause.
  const Case cases[] = {
      {"empty", {}, {}, {}},
      {"indices out of range", quad, {0, 1, 7, -1, 2, 3}, {}},
      {"not a whole triangle", quad, {0, 1}, {}},
      {"not finite", {{0, 0, 0}, {0, 0, nan}, {5, 0, 0}}, {0, 1, 2}, {}},
      {"no area", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, {0, 1, 2, 0, 0, 0}, {}},
      {"only walls", {{0, 0, 0}, {0, 5, 0}, {10, 5, 0}, {10, 0, 0}}, {0, 1, 2, 0, 2, 3}, {}},
      {"zero cell size", quad, {0, 1, 2, 0, 2, 3}, zeroCell},
      {"slope not a number", quad, {0, 1, 2, 0, 2, 3}, nanSlope},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    NavMesh mesh;
    EXPECT_FALSE(mesh.build(c.vertices, c.indices, c.settings));
    EXPECT_TRUE(mesh.empty());
    EXPECT_TRUE(log.contains(LogLevel::Error, "NavMesh"));
    // Queries on an empty mesh must still be callable and come back with nothing.
    EXPECT_FALSE(mesh.nearest({0, 0, 0}, kExtents));
    EXPECT_TRUE(mesh.findPath({0, 0, 0}, {1, 0, 1}, kExtents).empty());
  }
}

TEST(NavMesh, BadTrianglesAreSkippedAmongGoodOnes) {
  Soup s = nav_test::openGround();
  // The ground has six vertices, 0 to 5, as each triangle brings its own. So 99 is out of range,
  // and 2, 2, 2 has no area.
  s.indices.insert(s.indices.end(), {0, 1, 99, 2, 2, 2});
  LogCapture log;
  NavMesh mesh;
  ASSERT_TRUE(mesh.build(s.vertices, s.indices));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "skipped 2 bad triangles"));
  EXPECT_EQ(mesh.findPath({-10, 0, 0}, {10, 0, 0}, kExtents).size(), 2u);

  // A rebuild from nothing drops the old mesh.
  LogCapture quiet;
  EXPECT_FALSE(mesh.build({}, {}));
  EXPECT_TRUE(mesh.empty());
}
