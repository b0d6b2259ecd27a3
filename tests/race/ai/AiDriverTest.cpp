// The AI driver on a real truck: idling, driving a flat track, switching off, the error lines, the
// target scan, the stuck timer, the brake zone and the feed.
#include <cmath>

#include "DriverWorld.h"

using namespace engine;
using Mode = NWH_AICarController::NavigationMode;

namespace {

class AiDriver : public ai_test::DriverWorld {};

// A "Player" truck stand-in with two colliders.
GameObject& playerTruck(Vec3 pos) {
  GameObject& p = createObject("Player");
  p.tag = "Player";
  p.transform().setPosition(pos);
  p.addComponent<BoxCollider>()->setSize({2, 1, 4});
  GameObject& cab = createObject("Cab", &p.transform());
  cab.transform().setLocalPosition({0, 1, 0});
  cab.addComponent<BoxCollider>()->setSize({2, 1, 2});
  return p;
}

}  // namespace

TEST_F(AiDriver, HeldIdleItComputesNothingThenDrivesTheTrackToItsLastWaypoint) {
  ai::AiDriverSettings settings;
  settings.maximumSpeedEditor = 60.0f;  // a limit of 12 m/s keeps the corners easy
  GameObject* player = nullptr;
  ai::TrackAiLayout layout;
  layout.centreLine = {{{0, 0, 30}, 100, 6}, {{0, 0, 60}, 100, 6}, {{20, 0, 85}, 100, 6}, {{45, 0, 95}, 100, 6}};
  build(layout, settings, {0, 0, 0}, [&] { player = &playerTruck({-8, 0.5f, 0}); });
  driver->stopAfterLap = true;
  driver->stopLap = 1;

  world.run(2.0);
  EXPECT_EQ(driver->throttleInput, 0.0f);
  EXPECT_EQ(input()->throttle(), 0.0f);
  EXPECT_TRUE(driver->targetsInZone.empty());  // no scan while idle
  EXPECT_EQ(probe().lastUpdatedTargets(), 0.0f);
  EXPECT_EQ(truck().position(), Vec3(0, 0, 0));

  release();
  world.run(0.9);
  EXPECT_TRUE(driver->targetsInZone.empty());  // idle time did not count towards the first scan
  EXPECT_GT(input()->throttle(), 0.5f);
  world.run(0.2);
  ASSERT_EQ(driver->targetsInZone.size(), 1u);  // once, for all of its colliders
  EXPECT_EQ(driver->targetChase.get(), &player->transform());

  const bool lapped = world.runUntil([&] { return driver->lap >= 1; }, 40.0);
  ASSERT_TRUE(lapped) << "stuck at waypoint " << driver->currentWaypointIndex << " at "
                      << truck().position().x << ", " << truck().position().z;
  EXPECT_EQ(driver->currentWaypointIndex, 0);
  EXPECT_LT(glm::distance(truck().position(), Vec3(45, 0, 95)), 12.0f);
  EXPECT_LT(vehicle->signedSpeed(), 14.0f);  // the limiter held it

  // The lap limit stops it: no throttle from the next step on.
  world.step(2);
  EXPECT_EQ(driver->throttleInput, 0.0f);
  EXPECT_EQ(driver->handbrakeInput, 1.0f);
  EXPECT_EQ(input()->throttle(), 0.0f);
}

TEST_F(AiDriver, SwitchedOffItNoLongerFeedsTheVehicle) {
  build(straight(5, 40.0f));
  release();
  world.run(1.0);
  ASSERT_GT(input()->throttle(), 0.5f);

  driver->setEnabled(false);
  EXPECT_FALSE(input()->autoInput());  // disabling hands the input over too
  input()->setThrottle(0.2f);
  input()->setSteering(-0.3f);
  world.run(0.5);
  EXPECT_FLOAT_EQ(input()->throttle(), 0.2f);
  EXPECT_FLOAT_EQ(input()->steering(), -0.3f);
}

TEST_F(AiDriver, WithoutWaypointsItLogsAtEveryStepAndGivesNoInput) {
  struct Case {
    const char* line;
    bool withTrack;
  } cases[] = {{"Waypoints Container Couldn't Found!", false},
               {"Waypoints Container Doesn't Have Any Waypoints!", true}};
  for (const Case& c : cases) {
    build({}, {}, {0, 0, 0}, {}, c.withTrack);
    release();
    input()->setSteering(0.5f);
    LogCapture log;
    const auto before = world.engine().physicsStepCount();
    world.run(0.5);
    const auto steps = static_cast<int>(world.engine().physicsStepCount() - before);
    EXPECT_EQ(log.count(c.line), steps) << c.line;
    EXPECT_EQ(driver->throttleInput, 0.0f);
    EXPECT_EQ(driver->brakeInput, 0.0f);
    EXPECT_EQ(driver->steerInput, 0.0f);
    EXPECT_EQ(input()->throttle(), 0.0f);
    EXPECT_EQ(input()->brakes(), 0.0f);
    EXPECT_NEAR(input()->steering(), 0.0f, 1e-3f);
  }
}

TEST_F(AiDriver, StoredWaypointIndexOutsideTheListRestartsAtZero) {
  for (int bad : {7, 3, -1}) {
    build(straight(3, 40.0f));
    driver->currentWaypointIndex = bad;
    release();
    LogCapture log;
    world.step();
    EXPECT_EQ(driver->currentWaypointIndex, 0) << bad;
    EXPECT_TRUE(log.contains(LogLevel::Warning, "outside the list")) << bad;
    EXPECT_GT(driver->throttleInput, 0.5f) << bad;
  }
}

TEST_F(AiDriver, WaypointPassingWrapsAndCountsLaps) {
  build(straight(3, 10.0f, 4.0f));
  release();
  auto p = probe();
  struct Case {
    Vec3 at;
    int index, lap;
  } cases[] = {
      {{0, 0, 10}, 0, 0},       // exactly on it: d = 0 does not pass
      {{0, 0, 6.1f}, 1, 0},     // just inside the radius
      {{0, 0, 15}, 1, 0},       // 5 from the next: outside
      {{0, 0, 20.5f}, 2, 0},
      {{0, 0, 29}, 0, 1},       // the last one passed: back to 0, one lap
  };
  for (const Case& c : cases) {
    vehicle->rigidbody()->setKinematic(true);
    truck().setPosition(c.at);
    p.navigation();
    EXPECT_EQ(driver->currentWaypointIndex, c.index) << c.at.z;
    EXPECT_EQ(driver->lap, c.lap) << c.at.z;
  }
  driver->stopAfterLap = true;
  driver->stopLap = 1;
  p.navigation();
  EXPECT_EQ(driver->handbrakeInput, 1.0f);
  EXPECT_EQ(driver->throttleInput, 0.0f);
}

TEST_F(AiDriver, TargetScanCollectsTaggedRootsAndBrakeZonesOnTheirOwnObjects) {
  GameObject *near = nullptr, *far = nullptr, *zoneChild = nullptr;
  ai::TrackAiLayout layout = straight(3, 40.0f);
  layout.brakeZones = {{{{0, 0, 60}, 0, {10, 4, 2}}, 50, 30}, {{{0, 0, 20}, 0, {10, 4, 2}}, 50, 30}};
  build(layout, {}, {0, 0, 0}, [&] {
    far = &playerTruck({0, 0.5f, 150});
    near = &playerTruck({30, 0.5f, 0});
    playerTruck({0, 0.5f, 400});  // beyond the scan
    // A collider below a brake zone adds no zone of its own.
    zoneChild = &box("Under zone", {50, 1, 50}, {1, 1, 1});
    GameObject& zoneParent = createObject("Zone parent");
    zoneParent.addComponent<NWH_AIBrakeZone>();
    zoneChild->transform().setParent(&zoneParent.transform());
  });
  release();
  world.step();
  auto p = probe();
  p.scanNow();
  EXPECT_EQ(driver->targetsInZone.size(), 2u);
  EXPECT_EQ(driver->targetChase.get(), &near->transform());
  ASSERT_EQ(driver->brakeZones.size(), 2u);
  EXPECT_EQ(driver->targetBrake->transform().position(), Vec3(0, 0, 20));

  // Gone and switched-off entries drop out: zones in the next frame's upkeep, targets at the next scan.
  destroyImmediate(near);
  track.brakeZones->brakeZones[1]->gameObject().setActive(false);
  p.checkBrakeZones();
  ASSERT_EQ(driver->brakeZones.size(), 1u);
  EXPECT_EQ(driver->targetBrake->transform().position(), Vec3(0, 0, 60));
  p.scanNow();
  EXPECT_EQ(driver->targetChase.get(), &far->transform());
  far->setActive(false);
  p.scanNow();
  EXPECT_TRUE(driver->targetsInZone.empty());
  EXPECT_FALSE(driver->targetChase);
}

TEST_F(AiDriver, BrakeZoneBrakesFullyWhenTooFastInsideItsDistance) {
  ai::TrackAiLayout layout = straight(3, 100.0f);
  layout.brakeZones = {{{{0, 0, 20}, 0, {10, 4, 2}}, 50, 30}};  // target speed 10, distance 30
  build(layout);
  release();
  world.step();  // zones start: target speed 10
  auto p = probe();
  p.scanNow();
  ASSERT_TRUE(driver->targetBrake);
  struct Case {
    float speed;
    float throttle, brake;
  } cases[] = {{15, 0, 1}, {10, 1, 0}};  // at 10 exactly: no effect
  for (const Case& c : cases) {
    vehicle->rigidbody()->setKinematic(false);
    truck().setPosition({0, 0, 0});
    setSpeed(c.speed);
    p.navigation();
    EXPECT_FLOAT_EQ(driver->throttleInput, c.throttle) << c.speed;
    EXPECT_FLOAT_EQ(driver->brakeInput, c.brake) << c.speed;
  }
}

TEST_F(AiDriver, StuckMomentsAddUpToReversingUntilFourSecondsOrSpeed) {
  build(straight(3, 40.0f));
  release();
  world.step();
  auto p = probe();
  auto hold = [&](float speed, int steps) {
    for (int i = 0; i < steps; ++i) {
      setSpeed(speed);
      p.checkReset();
    }
  };
  hold(0, 75);  // 1.5 s stuck
  EXPECT_NEAR(p.resetTime(), 1.5f, 0.03f);
  hold(12, 50);  // driving normally does not clear it
  EXPECT_NEAR(p.resetTime(), 1.5f, 0.03f);
  hold(-3, 24);
  EXPECT_FALSE(p.reversingNow());
  hold(-3, 2);
  EXPECT_TRUE(p.reversingNow());

  // Reversing: no throttle and full brake whatever the mode wanted.
  setSpeed(0);
  p.step();
  EXPECT_EQ(driver->throttleInput, 0.0f);
  EXPECT_EQ(driver->brakeInput, 1.0f);
  EXPECT_EQ(driver->handbrakeInput, 0.0f);
  EXPECT_EQ(input()->brakes(), 1.0f);

  hold(-3, 100);  // reaching 4 s ends it
  EXPECT_FALSE(p.reversingNow());
  EXPECT_LT(p.resetTime(), 0.5f);

  hold(0, 110);
  ASSERT_TRUE(p.reversingNow());
  hold(25, 1);  // so does a speed of 25
  EXPECT_FALSE(p.reversingNow());
  EXPECT_EQ(p.resetTime(), 0.0f);
}

TEST_F(AiDriver, FollowerCloseToItsTargetNeverBacksOut) {
  ai::AiDriverSettings settings;
  settings.navigationMode = Mode::FollowTarget;
  GameObject* player = nullptr;
  build({}, settings, {0, 0, 0}, [&] { player = &playerTruck({0, 0.5f, 10}); }, false);
  release();
  world.step();
  auto p = probe();
  p.scanNow();
  ASSERT_TRUE(driver->targetChase);
  p.setReversing(true);
  setSpeed(0);
  p.checkReset();
  EXPECT_FALSE(p.reversingNow());
  EXPECT_EQ(p.resetTime(), 0.0f);
  (void)player;
}

TEST_F(AiDriver, FeedSmoothsSteeringAndLimitsTheThrottleTwice) {
  ai::AiDriverSettings settings;
  settings.navigationMode = Mode::ChaseTarget;
  settings.limitSpeed = true;
  settings.maximumSpeedEditor = 50.0f;
  build({}, settings, {0, 0, 0}, [&] { playerTruck({0, 0.5f, 60}); }, false);
  release();
  world.step();
  auto p = probe();
  p.scanNow();
  ASSERT_TRUE(driver->targetChase);
  EXPECT_FLOAT_EQ(driver->maximumSpeed, 10.0f);

  setSpeed(9.5f);
  p.navigation();
  EXPECT_NEAR(driver->throttleInput, 0.5f, 1e-3f);
  p.feed();
  EXPECT_NEAR(input()->throttle(), 0.25f, 1e-3f);

  driver->steerInput = 1.0f;
  input()->setSteering(0.0f);
  for (float expected : {0.4f, 0.64f, 0.784f}) {
    p.feed();
    EXPECT_NEAR(input()->steering(), expected, 1e-4f);
  }
  driver->smoothedSteer = false;
  p.feed();
  EXPECT_FLOAT_EQ(input()->steering(), 1.0f);
}

// Zero scene values that divide: the demand fed to the vehicle is 0, never NaN.
TEST_F(AiDriver, ZeroDivisorsFeedNoNaN) {
  struct Case {
    const char* name;
    Mode mode;
    std::function<void(NWH_AICarController&)> spoil;
  } cases[] = {
      {"maximumSpeed", Mode::ChaseTarget, [](NWH_AICarController& d) { d.limitSpeed = false; d.maximumSpeed = 0; }},
      {"limit from maximumSpeedEditor", Mode::ChaseTarget,
       [](NWH_AICarController& d) { d.limitSpeed = true; d.maximumSpeedEditor = 0; }},
      {"stopFollowDistance", Mode::FollowTarget, [](NWH_AICarController& d) { d.stopFollowDistance = 0; }},
      {"ray lengths", Mode::ChaseTarget,
       [](NWH_AICarController& d) { d.raycastLength = 0; d.sideRaycastLength = 0; }},
  };
  for (const Case& c : cases) {
    ai::AiDriverSettings settings;
    settings.navigationMode = c.mode;
    build({}, settings, {0, 0, 0}, [&] { playerTruck({0, 0.5f, 60}); }, false);
    release();
    world.step();
    probe().scanNow();
    c.spoil(*driver);
    world.step(3);
    for (float v : {driver->steerInput, driver->throttleInput, driver->brakeInput, input()->throttle(),
                    input()->steering(), input()->brakes()})
      EXPECT_TRUE(std::isfinite(v)) << c.name;
    if (std::string(c.name) != "ray lengths") {
      EXPECT_EQ(input()->throttle(), 0.0f) << c.name;
    } else {
      EXPECT_EQ(probe().rayInput(), 0.0f);
      EXPECT_GT(input()->throttle(), 0.0f);
    }
  }
}

TEST_F(AiDriver, CloseObstacleOnTheRightOverridesTheWaypointSteering) {
  GameObject* rock = nullptr;
  build(straight(3, 40.0f), {}, {0, 0, 0}, [&] {
    // Right-front, at chassis height, in reach of the 30 degree ray only.
    const Vec3 dir = angleAxis(30.0f, {0, 1, 0}) * Vec3(0, 0, 1);
    rock = &box("Rock", Vec3(0, 1, 1) + dir * 3.0f, {1, 1, 1}, nullptr, angleAxis(30.0f, {0, 1, 0}));
  });
  release();
  world.step();
  EXPECT_TRUE(probe().raycasting());
  EXPECT_LT(probe().rayInput(), -0.5f);
  EXPECT_TRUE(driver->ignoreWaypointNow);
  EXPECT_FLOAT_EQ(driver->steerInput, probe().rayInput());

  destroyImmediate(rock);
  world.step();
  EXPECT_FALSE(probe().raycasting());  // its own chassis never counts
  EXPECT_FALSE(driver->ignoreWaypointNow);
}

TEST_F(AiDriver, WithoutAUsablePathItHeadsStraightForItsWaypoint) {
  // Far off the navigation mesh: the agent reports nothing.
  ai::TrackAiLayout layout;
  layout.centreLine = {{{1020, 0, 20}, 100, 6}, {{1040, 0, 60}, 100, 6}};
  build(layout, {}, {1000, 0, 0});
  input()->setAutoInput(false);
  auto p = probe();
  p.navigation();
  p.navigation();
  EXPECT_FALSE(driver->Navigator()->isOnNavMesh());
  EXPECT_FLOAT_EQ(driver->steerInput, 1.0f);  // 45 degrees to the right: full lock

  truck().setRotation(euler(0, 90, 0));  // now the waypoint lies 45 degrees to the left
  p.navigation();
  EXPECT_FLOAT_EQ(driver->steerInput, -1.0f);
}

TEST_F(AiDriver, ChaseAndFollowWithoutATargetStopQuietly) {
  for (Mode mode : {Mode::ChaseTarget, Mode::FollowTarget}) {
    ai::AiDriverSettings settings;
    settings.navigationMode = mode;
    build({}, settings, {0, 0, 0}, {}, false);
    release();
    LogCapture log;
    world.run(0.5);
    EXPECT_FALSE(log.contains(LogLevel::Error, "")) << static_cast<int>(mode);
    EXPECT_EQ(driver->throttleInput, 0.0f);
    EXPECT_EQ(driver->handbrakeInput, 1.0f);
    EXPECT_EQ(input()->throttle(), 0.0f);
    EXPECT_EQ(input()->brakes(), 0.0f);
  }
}

// Turned round by a bump or a landing: the way on lies straight behind, and the driver must turn back
// to it rather than drive away.
TEST_F(AiDriver, TurnedRoundItTurnsBackToItsWaypoint) {
  build(straight(4, 40.0f));
  truck().setRotation(euler(0, 180, 0));
  release();
  float furthestAway = 0.0f;
  const bool reached = world.runUntil(
      [&] {
        furthestAway = std::min(furthestAway, truck().position().z);
        return driver->currentWaypointIndex >= 1;
      },
      20.0);
  EXPECT_TRUE(reached) << "at " << truck().position().x << ", " << truck().position().z;
  EXPECT_GT(furthestAway, -20.0f);
}

TEST_F(AiDriver, TakesItsTracksTuningOnWakeKeepingTheTemplatesValueForANonsenseOne) {
  ai::TrackAiLayout layout = straight(3, 40.0f);
  layout.tuning = ai::OpponentTuning{130.0f, std::nanf(""), -4.0f};
  LogCapture log;
  build(layout);
  EXPECT_FLOAT_EQ(driver->maximumSpeedEditor, 130.0f);
  EXPECT_FLOAT_EQ(driver->maximumSpeed, 26.0f);
  EXPECT_FLOAT_EQ(driver->raycastLength, ai::AiDriverSettings{}.raycastLength);
  EXPECT_FLOAT_EQ(driver->sideRaycastLength, ai::AiDriverSettings{}.sideRaycastLength);
  EXPECT_EQ(log.count("not a positive number"), 2);
}

// Turning round in a corridor too narrow to come about at once, it must win the turn in a few tries.
// Nose against a dead end, each back-out swings the nose on round instead of undoing the turn. Set on
// turning towards a wall beside it, full lock only scrapes along that wall, never slowly enough to count
// as stuck: it tries the other way.
TEST_F(AiDriver, TurningRoundInACorridorComesAboutInAFewTries) {
  struct Case {
    const char* name;
    float waypointsZ;  // the way on: two waypoints 30 m and 60 m that way
    Vec3 start;
    float yaw;
    float turnSide;
    bool deadEnd;
  } cases[] = {{"nose against a dead end", -1.0f, {0, 0, 0}, 0.0f, 0.0f, true},
               {"scraping along a wall", 1.0f, {-3.3f, 0, 0}, 150.0f, 1.0f, false}};
  for (const Case& c : cases) {
    ai::TrackAiLayout layout;
    layout.centreLine = {{{0, 0, 30 * c.waypointsZ}, 100, 6}, {{0, 0, 60 * c.waypointsZ}, 100, 6}};
    build(layout, {}, c.start, [&] {
      for (float side : {-1.0f, 1.0f}) box("Wall", {side * 5.0f, 1.2f, 0}, {1, 2.4f, 160});
      if (c.deadEnd) box("End", {0, 1.2f, 6.0f}, {11, 2.4f, 1});
    });
    truck().setRotation(euler(0, c.yaw, 0));
    release();
    if (c.turnSide != 0.0f) probe().setTurnSide(c.turnSide);
    int backOuts = 0;
    bool wasReversing = false;
    const bool reached = world.runUntil(
        [&] {
          const bool reversing = driver->reversing();
          if (reversing && !wasReversing) ++backOuts;
          wasReversing = reversing;
          return driver->currentWaypointIndex >= 1;
        },
        60.0);
    EXPECT_TRUE(reached) << c.name << ": at " << truck().position().x << ", " << truck().position().z << " after "
                         << backOuts << " back-outs";
    EXPECT_LE(backOuts, 4) << c.name;
  }
}
