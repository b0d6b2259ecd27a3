// The opponent's speed and steering boosts.
#include "DriverWorld.h"
#include "content/GameStatics.h"
#include "race/ai/NWH_SpeedBoost.h"
#include "race/ai/NWH_SteeringBoost.h"

using namespace engine;

namespace {

// Checks how speed and steering boost zones change the opponent's truck, when a zone counts as
// used, and how each change is undone. Most tests place zones far ahead of the truck and call
// onTriggerEnter by hand with its chassis collider; the last one lets the truck drive into a zone.
// Calling buildWith again loads a new scene and renews the vehicle, driver and track pointers,
// while the steering boost's static flags carry over, which is how a later race in the same run is
// imitated.
class Boosts : public ai_test::DriverWorld {
 protected:
  // The steering boost's state lives for the whole run; each test starts from a fresh run.
  Boosts() { content::resetGameStatics(); }
  // The two extra objects are created inside the load, so they belong to the same scene as the
  // truck and are replaced with it. The truck is released and stepped once before returning, so
  // tests take their baselines from a running driver.
  void buildWith(const ai::TrackAiLayout& layout, ai::AiDriverSettings settings = {}) {
    build(layout, settings, {0, 0, 0}, [&] {
      intruder = &createObject("Intruder");
      intruder->tag = "AITruck";  // tagged, but no driver or vehicle on its root
      intruder->addComponent<BoxCollider>();
      player = &createObject("Player truck");
      player->tag = "Player";
      player->addComponent<BoxCollider>();
    });
    release();
    world.step();
  }
  Collider& chassis() const { return *truck().gameObject().getComponent<BoxCollider>(); }
  static ai::ZoneBox zoneAt(float z) { return {{0, 0, z}, 0, {12, 6, 2}}; }

  GameObject* intruder = nullptr;
  GameObject* player = nullptr;
};

}  // namespace

TEST_F(Boosts, SpeedBoostFiresOnceAndEachZoneTakesItsOwnShareBack) {
  ai::TrackAiLayout layout;
  // The durations differ, 1 s and 2 s, so the two boosts run out at separate moments.
  layout.speedBoosts = {{zoneAt(200), 1.0f}, {zoneAt(220), 2.0f}};
  buildWith(layout);
  NWH_SpeedBoost& first = *track.speedBoosts[0];
  NWH_SpeedBoost& second = *track.speedBoosts[1];
  const float editor = driver->maximumSpeedEditor;
  const float power = vehicle->maxPower();

  first.onTriggerEnter(chassis());
  first.onTriggerEnter(chassis());  // the same zone again: nothing more
  EXPECT_FLOAT_EQ(driver->maximumSpeedEditor, editor + 100);
  EXPECT_FLOAT_EQ(vehicle->maxPower(), power + 10000);
  EXPECT_EQ(first.aiScript.get(), driver);

  second.onTriggerEnter(chassis());
  EXPECT_FLOAT_EQ(driver->maximumSpeedEditor, editor + 200);
  EXPECT_FLOAT_EQ(vehicle->maxPower(), power + 20000);

  // At 1.1 s only the first zone's second has passed. It must subtract its own 100 and 10000 and
  // not write back the values it found, or the second boost would be lost early. By 2.1 s both are
  // gone.
  world.run(1.1);
  EXPECT_FLOAT_EQ(driver->maximumSpeedEditor, editor + 100);
  EXPECT_FLOAT_EQ(vehicle->maxPower(), power + 10000);
  world.run(1.0);
  EXPECT_FLOAT_EQ(driver->maximumSpeedEditor, editor);
  EXPECT_FLOAT_EQ(vehicle->maxPower(), power);

  first.onTriggerEnter(chassis());  // spent for good
  EXPECT_FLOAT_EQ(driver->maximumSpeedEditor, editor);
}

TEST_F(Boosts, SpeedBoostRaisesTheLimitOnlyWithLimitSpeed) {
  for (bool limit : {true, false}) {
    ai::TrackAiLayout layout;
    // Five seconds keeps the boost active through the single 0.02 s step that follows.
    layout.speedBoosts = {{zoneAt(200), 5.0f}};
    ai::AiDriverSettings settings;
    settings.limitSpeed = limit;
    settings.maximumSpeedEditor = 50.0f;
    buildWith(layout, settings);
    const float before = driver->maximumSpeed;
    track.speedBoosts[0]->onTriggerEnter(chassis());
    world.step();
    // With the limit on, maximumSpeed is a fifth of maximumSpeedEditor: 50 gives 10 before the
    // boost, and 50 + 100 gives 30 after it. With the limit off it stays at 100 although the
    // editor value was raised.
    EXPECT_FLOAT_EQ(driver->maximumSpeed, limit ? 30.0f : before) << limit;
    EXPECT_FLOAT_EQ(before, limit ? 10.0f : 100.0f);
  }
}

TEST_F(Boosts, OnlyAnOpponentWithDriverAndVehicleSpendsABoost) {
  ai::TrackAiLayout layout;
  layout.speedBoosts = {{zoneAt(200), 1.0f}};
  layout.steeringBoosts = {zoneAt(240), zoneAt(260)};
  buildWith(layout);
  NWH_SpeedBoost& speed = *track.speedBoosts[0];
  NWH_SteeringBoost& steer = *track.steeringBoosts[0];
  const float editor = driver->maximumSpeedEditor;
  const float rate = vehicle->steerRateLimit();

  LogCapture log;
  // Neither object may use up a zone: one carries the wrong tag, the other the right tag without
  // the parts to boost. The steering flag is static, so spending it here would also block the real
  // opponent below.
  for (GameObject* other : {player, intruder}) {
    speed.onTriggerEnter(*other->getComponent<BoxCollider>());
    steer.onTriggerEnter(*other->getComponent<BoxCollider>());
  }
  EXPECT_FALSE(speed.spent());
  EXPECT_FALSE(NWH_SteeringBoost::isTriggerDone);
  EXPECT_FALSE(log.contains("steeringBoostStart"));

  // Still armed for the real opponent.
  speed.onTriggerEnter(chassis());
  steer.onTriggerEnter(chassis());
  EXPECT_FLOAT_EQ(driver->maximumSpeedEditor, editor + 100);
  EXPECT_FLOAT_EQ(vehicle->steerRateLimit(), rate + 20);
}

TEST_F(Boosts, SteeringBoostActsOncePerRunOfTheApplication) {
  ai::TrackAiLayout layout;
  layout.steeringBoosts = {zoneAt(240), zoneAt(260)};
  buildWith(layout);
  const float rate = vehicle->steerRateLimit();
  LogCapture log;

  track.steeringBoosts[0]->onTriggerEnter(chassis());
  EXPECT_TRUE(log.contains(LogLevel::Info, "steeringBoostStart"));
  EXPECT_TRUE(NWH_SteeringBoost::steeringBoostStart);
  EXPECT_FLOAT_EQ(vehicle->steerRateLimit(), rate + 20);

  track.steeringBoosts[0]->onTriggerEnter(chassis());  // any zone ends it, the first one too
  EXPECT_TRUE(log.contains(LogLevel::Info, "steeringBoostEnd"));
  EXPECT_FALSE(NWH_SteeringBoost::steeringBoostStart);
  EXPECT_FLOAT_EQ(vehicle->steerRateLimit(), rate);

  // A later race in the same run: no boost.
  buildWith(layout);
  // Drops the messages of the first race, which would otherwise fail the check that nothing more
  // is logged.
  log.clear();
  track.steeringBoosts[0]->onTriggerEnter(chassis());
  track.steeringBoosts[1]->onTriggerEnter(chassis());
  EXPECT_FALSE(log.contains("steeringBoost"));
  // The rate read from the first truck still serves as the baseline, since both trucks are built
  // from the same spec and settings.
  EXPECT_FLOAT_EQ(vehicle->steerRateLimit(), rate);
}

TEST_F(Boosts, SteeringBoostLeftOnEndsInTheNextRaceWithoutTouchingItsTruck) {
  ai::TrackAiLayout layout;
  layout.steeringBoosts = {zoneAt(240), zoneAt(260)};
  buildWith(layout);
  track.steeringBoosts[0]->onTriggerEnter(chassis());
  ASSERT_TRUE(NWH_SteeringBoost::steeringBoostStart);

  buildWith(layout);  // the boosted truck is gone with its scene
  // Read from the new truck before the trigger, so taking 20 off the wrong truck would show.
  const float rate = vehicle->steerRateLimit();
  LogCapture log;
  track.steeringBoosts[1]->onTriggerEnter(chassis());
  EXPECT_TRUE(log.contains("steeringBoostEnd"));
  EXPECT_FLOAT_EQ(vehicle->steerRateLimit(), rate);  // the new truck keeps its rate
  EXPECT_FALSE(NWH_SteeringBoost::steeringBoostStart);
}

TEST_F(Boosts, DrivingThroughAZoneFiresItByContact) {
  // Waypoints stand at z = 30, 60, 90 and 120, so the zone at 15 lies between the truck and its
  // first target.
  ai::TrackAiLayout layout = straight(4, 30.0f);
  // The boost lasts 30 s, longer than the 10 s wait, so it can't run out before the speed is
  // compared.
  layout.speedBoosts = {{zoneAt(15), 30.0f}};
  buildWith(layout);
  const float editor = driver->maximumSpeedEditor;
  ASSERT_TRUE(world.runUntil([&] { return track.speedBoosts[0]->spent(); }, 10.0));
  EXPECT_FLOAT_EQ(driver->maximumSpeedEditor, editor + 100);
}
