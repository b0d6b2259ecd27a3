// The driver's demand arithmetic: steering map, limiter, each mode's throttle and brake, the turn
// penalty, the common tail and the steering feed.
#include "race/ai/AiDemands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ai;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kEps = 1e-5f;
}  // namespace

TEST(AiDemands, AgentSteeringSnapsToFullLockBeyondFourTenths) {
  struct Case {
    float localX, steer;
  } cases[] = {{0.3f, 0.3f}, {0.4f, 0.4f}, {0.41f, 1.0f}, {-0.4f, -0.4f}, {-0.5f, -1.0f},
               {0.0f, 0.0f}, {3.0f, 1.0f}, {-7.0f, -1.0f}, {kNaN, 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(agentSteer(c.localX), c.steer) << c.localX;
}

// Straight behind, the sideways part is near 0: a way behind takes full lock towards its side, and
// keeps to it.
TEST(AiDemands, WayBehindTakesFullLockTowardsItsSide) {
  struct Case {
    float localX, side, rayInput, steer;
  } cases[] = {{0.05f, 0, 0, 1}, {-0.05f, 0, 0, -1}, {0.0f, 0, 0, 1}, {-0.9f, 0, 0, -1}, {kNaN, 0, 0, 1},
               // a turn under way keeps its side while the way wobbles across dead behind
               {-0.05f, 1, 0, 1}, {0.3f, -1, 0.6f, -1},
               // a new one turns away from the nearer wall
               {0.3f, 0, -0.2f, -1}, {-0.3f, 0, 0.7f, 1}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(behindSteer(c.localX, c.side, c.rayInput), c.steer)
        << c.localX << " " << c.side << " " << c.rayInput;
}

TEST(AiDemands, LimiterFallsFromNineTenthsToTheTopSpeed) {
  struct Case {
    float speed, maximum, limiter;
  } cases[] = {{0, 10, 1},  {9, 10, 1},   {9.5f, 10, 0.5f}, {10, 10, 0}, {50, 10, 0},
               {-20, 10, 1}, {90, 100, 1}, {95, 100, 0.5f},
               // A zero, negative or NaN top speed gives no throttle rather than NaN.
               {5, 0, 0},   {5, -3, 0},   {5, kNaN, 0},    {kNaN, 10, 0}};
  for (const Case& c : cases) EXPECT_NEAR(speedLimiter(c.speed, c.maximum), c.limiter, kEps) << c.speed << " / " << c.maximum;
}

TEST(AiDemands, WaypointApproachSlowsOnlyInsideTheSpeedScaledZone) {
  struct Case {
    float speed, distance, radius, targetSpeed, throttle, brake;
  } cases[] = {
      {40, 35, 30, 20, 0, 1},        // near (35 < 40): too fast, full brake
      {40, 45, 30, 20, 1, 0},        // outside the zone: full throttle
      {19.5f, 10, 30, 20, 0.5f, 0},  // near and just below the target speed
      {0, 0.5f, 30, 20, 1, 0},       // standing: never near
      {-3, 0.5f, 30, 20, 1, 0},      // backwards: never near
      {98, 10, 30, 100, 1, 0},       // the default target speed takes nothing away below 99
  };
  for (const Case& c : cases) {
    Demands d{0, 0, 0, 1};
    approachWaypoint(d, c.speed, 1.0f, c.distance, c.radius, c.targetSpeed);
    EXPECT_NEAR(d.throttle, c.throttle, kEps) << c.speed << " at " << c.distance;
    EXPECT_NEAR(d.brake, c.brake, kEps) << c.speed << " at " << c.distance;
    EXPECT_EQ(d.handbrake, 0.0f);
  }
  Demands d;
  approachWaypoint(d, 10, 0.25f, 100, 30, 100);
  EXPECT_FLOAT_EQ(d.throttle, 0.25f);  // the limiter scales the throttle
}

// Follow mode, then the turn penalty, the dead band and the tail, as one step runs them.
TEST(AiDemands, FollowModeKeepsItsDistance) {
  struct Case {
    float distance, speed, throttle, brake;
  } cases[] = {
      {15, 10, 0, 1},           // -2 x L, dead band to 0; 2.5 clamped
      {27, 10, 0, 0.5f},        // 0.4 x L, but the brake is above 0.25
      {29, 10, 0.8f, 1 / 6.0f},
      {30, 10, 1, 0},
      {60, 10, 1, 0},
      {27, 4, 0, 0},            // below 5 a brake of 0.5 becomes the (unfed) handbrake
  };
  for (const Case& c : cases) {
    Demands d;
    followTarget(d, 1.0f, c.distance, 30.0f);
    turnPenalty(d, c.speed, 0.0f);
    followDeadBand(d);
    commonTail(d, {c.speed, 0.0f, 0.0f, false, false, false});
    EXPECT_NEAR(d.throttle, c.throttle, kEps) << "d=" << c.distance;
    EXPECT_NEAR(d.brake, c.brake, kEps) << "d=" << c.distance;
  }
}

TEST(AiDemands, ZeroFollowDistanceGivesNoDemandInsteadOfNaN) {
  for (float bad : {0.0f, -5.0f}) {
    Demands d{0, 0.7f, 0.7f, 1};
    followTarget(d, 1.0f, 12.0f, bad);
    EXPECT_EQ(d.throttle, 0.0f);
    EXPECT_EQ(d.brake, 0.0f);
  }
  Demands d;
  followTarget(d, 1.0f, kNaN, 30.0f);
  EXPECT_EQ(d.throttle, 0.0f);
  EXPECT_EQ(d.brake, 0.0f);
}

TEST(AiDemands, TurnPenaltyAboveThirtyMakesAFullLockCoast) {
  Demands d;
  chaseTarget(d, 1.0f);
  turnPenalty(d, 31.0f, 1.0f);
  EXPECT_NEAR(d.throttle, 2.0f / 3.0f, kEps);
  EXPECT_NEAR(d.brake, 1.0f / 3.0f, kEps);
  commonTail(d, {31.0f, 1.0f, 0.0f, false, false, false});
  EXPECT_EQ(d.throttle, 0.0f);  // brake above 0.25 wins
  EXPECT_NEAR(d.brake, 1.0f / 3.0f, kEps);

  Demands mild;
  chaseTarget(mild, 1.0f);
  turnPenalty(mild, 31.0f, 0.4f);
  EXPECT_LT(mild.brake, 0.14f);

  Demands slow;
  chaseTarget(slow, 1.0f);
  turnPenalty(slow, 30.0f, 1.0f);  // at 30 exactly: none
  EXPECT_EQ(slow.throttle, 1.0f);
  EXPECT_EQ(slow.brake, 0.0f);
}

TEST(AiDemands, CommonTailRules) {
  struct Case {
    const char* name;
    Demands in;
    Tail tail;
    Demands out;
  } cases[] = {
      {"brake zone", {0, 1, 0, 0}, {15, 0, 0, false, false, true}, {0, 0, 1, 0}},
      {"brake zone at low speed becomes handbrake", {0, 1, 0, 0}, {4, 0, 0, false, false, true}, {0, 0, 0, 1}},
      {"low speed strong brake", {0, 0, 0.6f, 0}, {4, 0, 0, false, false, false}, {0, 0, 0, 1}},
      {"low speed weak brake kept", {0, 0, 0.4f, 0}, {4, 0, 0, false, false, false}, {0, 0, 0.4f, 0}},
      // Backing out steers against the way ahead, so the nose swings towards it.
      {"reversing: no throttle, full brake, steering turned", {0.3f, 1, 0, 1}, {2, 0.3f, 0, false, true, false},
       {-0.3f, 0, 1, 0}},
      {"reversing out of a ray override", {0, 1, 0, 0}, {2, 1, -0.8f, true, true, false}, {0.8f, 0, 1, 0}},
      {"steer mix clamped", {0, 1, 0, 0}, {10, 1, -0.3f, false, false, false}, {0.7f, 1, 0, 0}},
      {"steer mix clamps at lock", {0, 1, 0, 0}, {10, 1, 0.6f, false, false, false}, {1, 1, 0, 0}},
      {"rays override the agent", {0, 1, 0, 0}, {10, 1, -0.8f, true, false, false}, {-0.8f, 1, 0, 0}},
      {"demands clamped", {0, 3, -2, 5}, {10, 0, 0, false, false, false}, {0, 1, 0, 1}},
      {"NaN demands become 0", {0, kNaN, kNaN, kNaN}, {10, kNaN, 0, false, false, false}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Demands d = c.in;
    commonTail(d, c.tail);
    EXPECT_NEAR(d.steer, c.out.steer, kEps) << c.name;
    EXPECT_NEAR(d.throttle, c.out.throttle, kEps) << c.name;
    EXPECT_NEAR(d.brake, c.out.brake, kEps) << c.name;
    EXPECT_NEAR(d.handbrake, c.out.handbrake, kEps) << c.name;
  }
}

TEST(AiDemands, SmoothedSteeringCoversFourTenthsOfTheWayPerStep) {
  float current = 0.0f;
  const float expected[] = {0.4f, 0.64f, 0.784f};
  for (float e : expected) {
    current = feedSteering(current, 1.0f, 0.02f, true);
    EXPECT_NEAR(current, e, kEps);
  }
  EXPECT_FLOAT_EQ(feedSteering(0.2f, -1.0f, 0.02f, false), -1.0f);
  EXPECT_FLOAT_EQ(feedSteering(0.2f, -1.0f, 1.0f, true), -1.0f);  // a long step arrives, never overshoots
  EXPECT_EQ(feedSteering(0.2f, kNaN, 0.02f, true), 0.0f);
}
