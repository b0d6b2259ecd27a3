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
  EXPECT_EQ(truck().position(), Vec3(0, 0, 0));

  release();
  world.run(0.9);
  // Two idle seconds did not count towards the first scan: had the timer run, it would scan at once.
  EXPECT_TRUE(driver->targetsInZone.empty());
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
  vehicle->rigidbody()->setKinematic(true);  // stays where each case puts it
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
    truck().setPosition(c.at);
    world.step();
    EXPECT_EQ(driver->currentWaypointIndex, c.index) << c.at.z;
    EXPECT_EQ(driver->lap, c.lap) << c.at.z;
  }
  driver->stopAfterLap = true;
  driver->stopLap = 1;
  world.step();
  EXPECT_EQ(driver->handbrakeInput, 1.0f);
  EXPECT_EQ(driver->throttleInput, 0.0f);
  EXPECT_EQ(input()->throttle(), 0.0f);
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
  vehicle->rigidbody()->setKinematic(true);  // held at the start, so the distances stay as built
  ASSERT_TRUE(awaitTarget());
  EXPECT_EQ(driver->targetsInZone.size(), 2u);
  EXPECT_EQ(driver->targetChase.get(), &near->transform());
  ASSERT_EQ(driver->brakeZones.size(), 2u);
  EXPECT_EQ(driver->targetBrake->transform().position(), Vec3(0, 0, 20));

  // Gone and switched-off entries drop out: zones in the next frame's upkeep, targets at the next scan.
  destroyImmediate(near);
  track.brakeZones->brakeZones[1]->gameObject().setActive(false);
  world.step();
  ASSERT_EQ(driver->brakeZones.size(), 1u);
  EXPECT_EQ(driver->targetBrake->transform().position(), Vec3(0, 0, 60));
  ASSERT_TRUE(awaitTarget());
  EXPECT_EQ(driver->targetChase.get(), &far->transform());
  EXPECT_EQ(driver->targetsInZone.size(), 1u);
  far->setActive(false);
  EXPECT_TRUE(world.runUntil([&] { return driver->targetsInZone.empty(); }, 1.5));
  EXPECT_FALSE(driver->targetChase);
}

TEST_F(AiDriver, BrakeZoneBrakesFullyWhenTooFastInsideItsDistance) {
  ai::TrackAiLayout layout = straight(3, 100.0f);
  layout.brakeZones = {{{{0, 0, 20}, 0, {10, 4, 2}}, 50, 30}};  // target speed 10, distance 30
  build(layout);
  release();
  // Held at the start until the first scan has found the zone.
  vehicle->rigidbody()->setKinematic(true);
  ASSERT_TRUE(world.runUntil([&] { return static_cast<bool>(driver->targetBrake); }, 1.5));
  vehicle->rigidbody()->setKinematic(false);
  struct Case {
    float speed;
    float throttle, brake;
  } cases[] = {{15, 0, 1}, {10, 1, 0}};  // at 10 exactly: no effect
  for (const Case& c : cases) {
    truck().setPosition({0, 0, 0});
    holdSpeed(c.speed, 1);
    EXPECT_FLOAT_EQ(driver->throttleInput, c.throttle) << c.speed;
    EXPECT_FLOAT_EQ(driver->brakeInput, c.brake) << c.speed;
  }
}

// Stuck means at speed 5 or less and not rolling forwards: crawling backwards counts too.
TEST_F(AiDriver, StuckMomentsAddUpToReversingUntilFourSecondsOrSpeed) {
  build(straight(3, 40.0f));
  release();
  world.step();
  holdSpeed(0, 75);  // 1.5 s stuck
  EXPECT_FALSE(driver->reversing());
  // Driving normally does not clear the stuck time: half a second more starts backing out.
  holdSpeed(12, 50);
  holdSpeed(-3, 24);
  EXPECT_FALSE(driver->reversing());
  holdSpeed(-3, 2);
  EXPECT_TRUE(driver->reversing());

  // Reversing: no throttle and full brake whatever the mode wanted.
  holdSpeed(0, 1);
  EXPECT_EQ(driver->throttleInput, 0.0f);
  EXPECT_EQ(driver->brakeInput, 1.0f);
  EXPECT_EQ(driver->handbrakeInput, 0.0f);
  EXPECT_EQ(input()->throttle(), 0.0f);
  EXPECT_EQ(input()->brakes(), 1.0f);

  // Backing out lasts until 4 s of stuck time, then the count starts again from 0.
  holdSpeed(-3, 90);
  EXPECT_TRUE(driver->reversing());
  holdSpeed(-3, 11);
  EXPECT_FALSE(driver->reversing());
  holdSpeed(0, 70);
  EXPECT_FALSE(driver->reversing());
  holdSpeed(0, 40);
  ASSERT_TRUE(driver->reversing());

  // A speed of 25 ends it too, and clears the count as well.
  holdSpeed(25, 1);
  EXPECT_FALSE(driver->reversing());
  holdSpeed(0, 95);
  EXPECT_FALSE(driver->reversing());
}

// Stuck beside its target, a follower is where it wants to be: it stops backing out and never starts.
TEST_F(AiDriver, FollowerCloseToItsTargetNeverBacksOut) {
  ai::AiDriverSettings settings;
  settings.navigationMode = Mode::FollowTarget;
  GameObject* player = nullptr;
  build({}, settings, {0, 0, 0}, [&] { player = &playerTruck({0, 0.5f, 50}); }, false);
  release();
  holdSpeed(0, 110);  // 2.2 s stuck with the target beyond stopFollowDistance
  ASSERT_TRUE(driver->targetChase);
  ASSERT_TRUE(driver->reversing());

  player->transform().setPosition({0, 0.5f, 10});
  holdSpeed(0, 1);
  EXPECT_FALSE(driver->reversing());
  holdSpeed(0, 150);
  EXPECT_FALSE(driver->reversing());

  // Close by, the stuck time was cleared: out of reach again, backing out takes another 2 s.
  player->transform().setPosition({0, 0.5f, 50});
  holdSpeed(0, 90);
  EXPECT_FALSE(driver->reversing());
  holdSpeed(0, 15);
  EXPECT_TRUE(driver->reversing());
}

TEST_F(AiDriver, FeedSmoothsSteeringAndLimitsTheThrottleTwice) {
  ai::AiDriverSettings settings;
  settings.navigationMode = Mode::ChaseTarget;
  settings.limitSpeed = true;
  settings.maximumSpeedEditor = 50.0f;
  // Ahead and 45 degrees to the right: the chase asks for full right lock.
  build({}, settings, {0, 0, 0}, [&] { playerTruck({40, 0.5f, 40}); }, false);
  release();
  ASSERT_TRUE(awaitTarget());
  EXPECT_FLOAT_EQ(driver->maximumSpeed, 10.0f);

  holdSpeed(9.5f, 1);
  EXPECT_NEAR(driver->throttleInput, 0.5f, 1e-3f);
  EXPECT_NEAR(input()->throttle(), 0.25f, 1e-3f);

  input()->setSteering(0.0f);
  for (float expected : {0.4f, 0.64f, 0.784f}) {
    world.step();
    ASSERT_FLOAT_EQ(driver->steerInput, 1.0f);
    EXPECT_NEAR(input()->steering(), expected, 1e-4f);
  }
  driver->smoothedSteer = false;
  world.step();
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
    // A little to the right, where the chase steers 0.3 on its own.
    build({}, settings, {0, 0, 0}, [&] { playerTruck({18, 0.5f, 57.2f}); }, false);
    release();
    ASSERT_TRUE(awaitTarget()) << c.name;
    c.spoil(*driver);
    world.step(3);
    for (float v : {driver->steerInput, driver->throttleInput, driver->brakeInput, input()->throttle(),
                    input()->steering(), input()->brakes()})
      EXPECT_TRUE(std::isfinite(v)) << c.name;
    if (std::string(c.name) != "ray lengths") {
      EXPECT_EQ(input()->throttle(), 0.0f) << c.name;
    } else {
      // No ray is cast, so there is no correction, nor a NaN one that would zero the steering.
      EXPECT_NEAR(driver->steerInput, 0.3f, 0.03f);
      EXPECT_FALSE(driver->ignoreWaypointNow);
      EXPECT_GT(input()->throttle(), 0.0f);
    }
  }
}

TEST_F(AiDriver, CloseObstacleOnTheRightOverridesTheWaypointSteering) {
  GameObject* rock = nullptr;
  // The way on lies 45 degrees to the right, so the override shows as steering to the other side.
  ai::TrackAiLayout layout;
  layout.centreLine = {{{30, 0, 30}, 100, 6}, {{60, 0, 60}, 100, 6}};
  build(layout, {}, {0, 0, 0}, [&] {
    // Right-front, at chassis height, in reach of the 30 degree ray only.
    const Vec3 dir = angleAxis(30.0f, {0, 1, 0}) * Vec3(0, 0, 1);
    rock = &box("Rock", Vec3(0, 1, 1) + dir * 3.0f, {1, 1, 1}, nullptr, angleAxis(30.0f, {0, 1, 0}));
    // A bull bar on its own truck, across the 10 degree ray, which must never count it.
    const Quat ten = angleAxis(10.0f, {0, 1, 0});
    box("Bull bar", Vec3(0, 1, 1) + ten * Vec3(0, 0, 2), {0.4f, 0.4f, 0.1f}, &truck(), ten);
  });
  release();
  world.step(2);  // from the second step on it knows the way to its waypoint
  EXPECT_TRUE(driver->ignoreWaypointNow);
  EXPECT_LT(driver->steerInput, -0.5f);  // the rays alone: added to the waypoint's full right lock it would be right
  EXPECT_LT(input()->steering(), 0.0f);

  destroyImmediate(rock);
  world.step();
  EXPECT_FALSE(driver->ignoreWaypointNow);
  EXPECT_FLOAT_EQ(driver->steerInput, 1.0f);  // the waypoint's lock alone: its own bull bar never counts
}

TEST_F(AiDriver, WithoutAUsablePathItHeadsStraightForItsWaypoint) {
  // Far off the navigation mesh: the agent reports nothing.
  ai::TrackAiLayout layout;
  layout.centreLine = {{{1020, 0, 20}, 100, 6}, {{1040, 0, 60}, 100, 6}};
  build(layout, {}, {1000, 0, 0});
  input()->setAutoInput(false);  // the body stays kinematic: it keeps its place and heading
  world.step(2);
  EXPECT_FALSE(driver->Navigator()->isOnNavMesh());
  EXPECT_FLOAT_EQ(driver->steerInput, 1.0f);  // 45 degrees to the right: full lock

  truck().setRotation(euler(0, 90, 0));  // now the waypoint lies 45 degrees to the left
  world.step();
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
    float firstLock;  // the lock the turn starts with; 0 where either side will do
    bool deadEnd;
  } cases[] = {{"nose against a dead end", -1.0f, {0, 0, 0}, 0.0f, 0.0f, true},
               // The far wall ahead on its left pushes the rays harder than the near one beside it on
               // its right: it turns into the near wall.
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
    world.step(2);
    if (c.firstLock != 0.0f) {
      ASSERT_EQ(driver->steerInput, c.firstLock) << c.name;
    }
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
