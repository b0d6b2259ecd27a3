#include "engine/nav/NavAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Soup.h"
#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/nav/NavSystem.h"

using namespace engine;
using nav_test::Soup;

namespace {

// A truck root with the agent on a child "Navigator" added at run time, over a soup given to the
// navigation system at scene load.
struct AgentWorld {
  TestWorld world{0.02};
  Soup soup;
  NavSystem* nav = nullptr;
  GameObject* truck = nullptr;
  NavAgent* agent = nullptr;

  explicit AgentWorld(Soup s, Vec3 start = {0, 0.8f, -10}) : soup(std::move(s)) {
    nav = &world.engine().addModule(std::make_unique<NavSystem>(
        NavMeshSettings{}, [this](std::vector<Vec3>& v, std::vector<int>& i) {
          v = soup.vertices;
          i = soup.indices;
        }));
    world.load([&] {
      truck = &createObject("Truck");
      truck->transform().setPosition(start);
    });
    GameObject& navigator = createObject("Navigator", &truck->transform());
    agent = navigator.addComponent<NavAgent>();
    agent->setSpeed(5.0f);
  }

  // Moves the truck along the desired velocity, as a driver that follows it perfectly would.
  int drive(int maxSteps) {
    for (int n = 0; n < maxSteps; ++n) {
      const Vec3 v = agent->desiredVelocity();
      if (glm::length(v) == 0.0f) return n;
      truck->transform().setPosition(truck->transform().position() + v * 0.1f);
    }
    return maxSteps;
  }
};

Vec3 direction(Vec3 v) { return glm::length(v) > 0 ? glm::normalize(v) : Vec3(0.0f); }

}  // namespace

TEST(NavAgent, OnOpenGroundHeadsStraightForTheDestination) {
  AgentWorld w(nav_test::openGround());
  ASSERT_TRUE(w.agent->isOnNavMesh());
  ASSERT_TRUE(w.agent->setDestination({0, 0, 10}));
  EXPECT_TRUE(w.agent->hasPath());

  const Vec3 v = w.agent->desiredVelocity();
  EXPECT_NEAR(glm::length(v), 5.0f, 1e-3f);
  EXPECT_GT(glm::dot(direction(v), Vec3(0, 0, 1)), 0.999f);
  EXPECT_NEAR(w.agent->remainingDistance(), 20.0f, 0.3f);
  // It never moves its object.
  EXPECT_EQ(w.truck->transform().position(), Vec3(0, 0.8f, -10));

  // The speed setting scales it.
  w.agent->setSpeed(2.0f);
  EXPECT_NEAR(glm::length(w.agent->desiredVelocity()), 2.0f, 1e-3f);
}

TEST(NavAgent, SteersRoundAWallAndArrives) {
  AgentWorld w(nav_test::groundWithWall());
  ASSERT_TRUE(w.agent->setDestination({0, 0, 10}));

  // The wall stands straight ahead, so the first leg leads right to the gap.
  const Vec3 v = direction(w.agent->desiredVelocity());
  EXPECT_GT(v.x, 0.4f);
  ASSERT_FALSE(w.agent->corners().empty());
  EXPECT_GT(w.agent->corners()[0].x, 10.0f);
  EXPECT_GT(w.agent->remainingDistance(), 30.0f);

  const int steps = w.drive(400);
  EXPECT_LT(steps, 400);
  const Vec3 end = w.truck->transform().position();
  EXPECT_LT(glm::length(Vec2(end.x, end.z - 10)), 0.3f);
  EXPECT_EQ(w.agent->desiredVelocity(), Vec3(0.0f));
  EXPECT_LT(w.agent->remainingDistance(), 0.2f);
}

TEST(NavAgent, ZeroAtTheDestinationAndWithoutOne) {
  AgentWorld w(nav_test::openGround(), {5, 0.8f, 5});
  EXPECT_EQ(w.agent->desiredVelocity(), Vec3(0.0f));  // no destination yet
  EXPECT_FALSE(w.agent->hasPath());

  ASSERT_TRUE(w.agent->setDestination({5, 0, 5}));
  EXPECT_EQ(w.agent->desiredVelocity(), Vec3(0.0f));

  // A stopping distance widens the arrival.
  w.agent->setStoppingDistance(3.0f);
  ASSERT_TRUE(w.agent->setDestination({5, 0, 7.5f}));
  EXPECT_EQ(w.agent->desiredVelocity(), Vec3(0.0f));
  ASSERT_TRUE(w.agent->setDestination({5, 0, 12}));
  EXPECT_GT(glm::length(w.agent->desiredVelocity()), 0.0f);

  w.agent->resetPath();
  EXPECT_EQ(w.agent->desiredVelocity(), Vec3(0.0f));
}

TEST(NavAgent, OnNavMeshOnlyNearTheMesh) {
  struct Case {
    Vec3 at;
    bool onMesh;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {{0, 0, 0}, true},    {{0, 1.5f, 0}, true},  {{19, 0.5f, 0}, true},  // in the eroded rim
      {{22, 0.5f, 0}, true},  // just off the ground's edge
      {{0, 10, 0}, false},  {{0, -10, 0}, false},  {{25, 0, 0}, false},
      {{0, 0, -60}, false}, {{nan, 0, 0}, false},
  };
  AgentWorld w(nav_test::openGround());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << "," << c.at.z);
    w.truck->transform().setPosition(c.at);
    EXPECT_EQ(w.agent->isOnNavMesh(), c.onMesh);
    EXPECT_EQ(w.agent->setDestination({0, 0, 10}), c.onMesh);
    if (!c.onMesh) {
      EXPECT_EQ(w.agent->desiredVelocity(), Vec3(0.0f));
    }
  }
  // Back on the mesh, the kept destination is planned again.
  w.truck->transform().setPosition({0, 0.5f, -10});
  EXPECT_TRUE(w.agent->hasPath());
  EXPECT_GT(direction(w.agent->desiredVelocity()).z, 0.99f);
}

TEST(NavAgent, LeadsBackOntoTheMeshFromBesideIt) {
  AgentWorld w(nav_test::openGround(), {22, 0.8f, 0});  // off the ground's edge at x = 20
  ASSERT_TRUE(w.agent->isOnNavMesh());
  ASSERT_TRUE(w.agent->setDestination({17, 0, 10}));
  const Vec3 v = direction(w.agent->desiredVelocity());
  EXPECT_NEAR(v.x, -5.0f / std::sqrt(125.0f), 0.02f);
  EXPECT_GT(v.z, 0.8f);
}

TEST(NavAgent, FollowsANewDestinationAndAStrayingObject) {
  AgentWorld w(nav_test::groundWithWall(), {0, 0.8f, 10});
  ASSERT_TRUE(w.agent->setDestination({-10, 0, 10}));
  EXPECT_LT(direction(w.agent->desiredVelocity()).x, -0.99f);

  // A small move of the destination slides the path's end; a large one plans anew.
  ASSERT_TRUE(w.agent->setDestination({-10, 0, 11.5f}));
  EXPECT_NEAR(w.agent->remainingDistance(), glm::length(Vec2(10, 1.5f)), 0.3f);
  ASSERT_TRUE(w.agent->setDestination({0, 0, 18}));
  EXPECT_GT(direction(w.agent->desiredVelocity()).z, 0.99f);

  // Carried across the wall (a respawn), the agent leaves its corridor and finds the way back.
  w.truck->transform().setPosition({0, 0.8f, -10});
  EXPECT_GT(direction(w.agent->desiredVelocity()).x, 0.4f);
  EXPECT_GT(w.agent->remainingDistance(), 30.0f);
}

TEST(NavAgent, AMovingDestinationIsTrackedAsAFreshSearchWould) {
  AgentWorld w(nav_test::groundWithWall(), {-15, 0.8f, -10});
  // A chased truck: along the near side, through the gap, back along the far side, half a metre a step.
  std::vector<Vec3> route;
  for (float x = -15; x <= 15; x += 0.5f) route.push_back({x, 0, -5});
  for (float z = -5; z <= 5; z += 0.5f) route.push_back({15, 0, z});
  for (float x = 15; x >= -15; x -= 0.5f) route.push_back({x, 0, 5});
  for (Vec3 target : route) {
    ASSERT_TRUE(w.agent->setDestination(target));
    ASSERT_TRUE(w.agent->hasPath());
    w.world.step();
  }
  const auto fresh = w.nav->mesh()->findPath({-15, 0, -10}, route.back(), {2, 4, 2});
  ASSERT_GE(fresh.size(), 3u);
  float shortest = 0;
  for (std::size_t i = 1; i < fresh.size(); ++i) shortest += glm::distance(fresh[i - 1], fresh[i]);
  EXPECT_NEAR(w.agent->remainingDistance(), shortest, 0.5f);
  EXPECT_GT(direction(w.agent->desiredVelocity()).x, 0.4f);
}

TEST(NavAgent, DrivesALongTrackFromWaypointToWaypoint) {
  const auto centre = nav_test::trackCentre;
  AgentWorld w(nav_test::track(600.0f), centre(5.0f) + Vec3(0, 1, 0));
  w.agent->setSpeed(30.0f);
  w.agent->setAcceleration(100000.0f);
  float waypoint = 35.0f;
  int steps = 0;
  for (; steps < 2000; ++steps) {
    const Vec3 pos = w.truck->transform().position();
    if (glm::distance(pos, centre(waypoint)) < 10.0f) waypoint += 30.0f;
    if (waypoint > 590.0f) break;
    ASSERT_TRUE(w.agent->isOnNavMesh()) << "left the track at " << pos.x << "," << pos.z;
    ASSERT_TRUE(w.agent->setDestination(centre(waypoint))) << waypoint;
    w.truck->transform().setPosition(pos + w.agent->desiredVelocity() * 0.02f);
  }
  EXPECT_GT(waypoint, 590.0f);
  // The centre line is 660 m, 1100 steps at 0.6 m a step; cutting corners saves a little. Detours or
  // stalls at tile seams would cost more.
  EXPECT_LT(steps, 1150) << steps;
}

TEST(NavAgent, NoPathOnEmptyOrDegenerateMesh) {
  struct Case {
    const char* name;
    Soup soup;
    LogLevel level;
    const char* logged;
  };
  Soup degenerate;
  degenerate.vertices = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  degenerate.indices = {0, 1, 2, 0, 1, 5};
  const Case cases[] = {{"empty", Soup{}, LogLevel::Info, "NavSystem: no walkable geometry"},
                        {"degenerate", degenerate, LogLevel::Error, "NavMesh: no usable triangles"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    AgentWorld w(c.soup, {0, 0, 0});
    EXPECT_TRUE(log.contains(c.level, c.logged));
    EXPECT_FALSE(w.agent->isOnNavMesh());
    EXPECT_FALSE(w.agent->setDestination({0, 0, 10}));
    EXPECT_FALSE(w.agent->hasPath());
    EXPECT_EQ(w.agent->desiredVelocity(), Vec3(0.0f));
    EXPECT_EQ(w.agent->remainingDistance(), 0.0f);
    w.world.step(3);
  }
}

TEST(NavAgent, NoPathWithoutANavigationSystem) {
  TestWorld world(0.02);
  NavAgent* agent = createObject("Navigator").addComponent<NavAgent>();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->setDestination({0, 0, 10}));
  EXPECT_EQ(agent->desiredVelocity(), Vec3(0.0f));
}

TEST(NavAgent, RebuiltMeshIsPickedUp) {
  AgentWorld w(nav_test::openGround());
  ASSERT_TRUE(w.agent->setDestination({0, 0, 10}));
  EXPECT_GT(direction(w.agent->desiredVelocity()).z, 0.99f);

  // The track changes: a wall goes up across the way.
  w.soup = nav_test::groundWithWall();
  ASSERT_TRUE(w.nav->rebuild());
  EXPECT_GT(direction(w.agent->desiredVelocity()).x, 0.4f);

  // And comes down to nothing.
  LogCapture log;
  w.soup = Soup{};
  EXPECT_FALSE(w.nav->rebuild());
  EXPECT_FALSE(w.agent->hasPath());
  EXPECT_EQ(w.agent->desiredVelocity(), Vec3(0.0f));
}

// A scene's mesh is built a tile a frame after it loads; an agent that asks before the last tile gets
// the whole mesh at once, and its path is the one a mesh built in one go gives.
TEST(NavAgent, AMeshBuiltOverFramesIsWholeWhenFirstAskedFor) {
  const Soup soup = nav_test::track(600.0f);
  NavMesh whole;
  ASSERT_TRUE(whole.build(soup.vertices, soup.indices));
  const Vec3 start = nav_test::trackCentre(2.0f), goal = nav_test::trackCentre(590.0f);
  {
    AgentWorld w(soup, start);
    EXPECT_TRUE(w.nav->building());
    w.world.step(3);
    ASSERT_TRUE(w.nav->building()) << "the track has more than two tiles";
    ASSERT_TRUE(w.agent->setDestination(goal));
    EXPECT_FALSE(w.nav->building());
    EXPECT_EQ(w.nav->mesh()->polyCount(), whole.polyCount());
    const std::vector<Vec3> path = w.nav->mesh()->findPath(start, goal, {2, 4, 2});
    EXPECT_EQ(path, whole.findPath(start, goal, {2, 4, 2}));
  }
  {
    AgentWorld w(soup, start);
    w.world.step(whole.tileCount() + 30);
    EXPECT_FALSE(w.nav->building());
    EXPECT_EQ(w.nav->mesh()->tileCount(), whole.tileCount());
  }
}

TEST(NavAgent, SwitchedOffAgentReportsNothing) {
  AgentWorld w(nav_test::openGround());
  ASSERT_TRUE(w.agent->setDestination({0, 0, 10}));
  w.agent->setEnabled(false);
  EXPECT_FALSE(w.agent->isOnNavMesh());
  EXPECT_EQ(w.agent->desiredVelocity(), Vec3(0.0f));
  w.agent->setEnabled(true);
  EXPECT_GT(direction(w.agent->desiredVelocity()).z, 0.99f);
}

TEST(NavAgent, BadSettingsAreLoggedAndIgnored) {
  AgentWorld w(nav_test::openGround());
  LogCapture log;
  w.agent->setSpeed(-1.0f);
  w.agent->setAcceleration(std::numeric_limits<float>::infinity());
  w.agent->setAvoidancePriority(200);
  EXPECT_EQ(log.count("ignored"), 3);
  EXPECT_EQ(w.agent->speed(), 5.0f);
  EXPECT_FALSE(w.agent->setDestination({std::numeric_limits<float>::quiet_NaN(), 0, 0}));

  // The driver's settings are taken as they are.
  w.agent->setRadius(1);
  w.agent->setSpeed(1);
  w.agent->setAngularSpeed(100000);
  w.agent->setAcceleration(100000);
  w.agent->setHeight(1);
  w.agent->setAvoidancePriority(0);
  EXPECT_EQ(w.agent->angularSpeed(), 100000.0f);
  EXPECT_EQ(w.agent->avoidancePriority(), 0);
  ASSERT_TRUE(w.agent->setDestination({0, 0, 10}));
  EXPECT_NEAR(glm::length(w.agent->desiredVelocity()), 1.0f, 1e-4f);
}
