/*
 * Drives simulated trucks and checks how they settle, accelerate, steer, brake, reverse, sound and
 * land. A typical test makes a truck, starts its engine, sets inputs directly or through drive(),
 * steps the world and reads the controller's state. Inputs stay in force after drive() returns,
 * and several tests rely on that when they go on stepping the world. Bounds are tolerant bands
 * rather than exact values, since the results come out of the physics simulation.
 */
#include "VehicleFixture.h"

namespace vehicle_test {

TEST_F(VehicleTest, SettlesOnItsWheelsAndStaysPut) {
  VehicleController& c = truck();
  WheelController& front = *c.wheel(VehicleController::FL);
  GameObject& tyre = createObject("Tyre", &front.transform());
  front.visual = Ref<GameObject>(&tyre);
  world.run(3.0);
  // The tyre mesh sits where the suspension holds the wheel's centre: one radius above the ground.
  EXPECT_NEAR(tyre.transform().position().y, front.radius, 0.03f);
  EXPECT_EQ(c.groundedWheels(), 4);
  EXPECT_LT(c.speed(), 0.05f);
  // The y of the up vector is the cosine of the tilt, so 0.999 allows about 2.6 degrees; the 0.98
  // used in other tests allows about 11.
  EXPECT_GT(c.transform().up().y, 0.999f);
  for (int i = 0; i < 4; ++i) {
    // Each spring must carry some load without being pressed through its whole travel.
    EXPECT_GT(c.wheel(i)->compression(), 0.02f);
    EXPECT_LT(c.wheel(i)->compression(), c.wheel(i)->suspensionLength);
  }
}

TEST_F(VehicleTest, FullThrottleReachesTopSpeedThatRisesWithPowerWhileRunning) {
  VehicleController& c = truck();
  c.startEngine();
  drive(c, 1.0f, 0.0f, 25.0f);
  const float top = c.signedSpeed();
  EXPECT_GT(top, 24.0f);
  EXPECT_LT(top, 31.0f);
  EXPECT_GE(c.gear(), 4);
  // The throttle is still fully on from drive(), so the new limit has to take effect in motion,
  // with no restart. From the default of 60 this goes to 120.
  c.setMaxPower(c.maxPower() * 2.0f);
  world.run(12.0);
  EXPECT_GT(c.signedSpeed(), top + 4.0f);
  EXPECT_GT(c.transform().up().y, 0.995f);
}

TEST_F(VehicleTest, SharpTurnAtSpeedDoesNotTipTheTruck) {
  VehicleController& c = truck();
  c.startEngine();
  drive(c, 1.0f, 0.0f, 15.0f);
  // Without this check a truck that never got going would pass the tipping test trivially.
  ASSERT_GT(c.signedSpeed(), 20.0f);
  const Vec3 heading = c.transform().forward();
  drive(c, 0.6f, 0.0f, 6.0f, 1.0f);
  EXPECT_EQ(c.groundedWheels(), 4);
  EXPECT_GT(c.transform().up().y, 0.98f);
  // The dot product of the two unit headings is the cosine of the angle between them; below 0.5
  // means more than 60 degrees.
  EXPECT_LT(glm::dot(c.transform().forward(), heading), 0.5f);  // it really turned
}

TEST_F(VehicleTest, SteeringTurnsNoFasterThanTheRateLimitWhichCanChangeWhileDriving) {
  VehicleController& c = truck();
  // Must match the length of one world step, because the limits below are per step: 60 degrees a
  // second allows 1.2 degrees, 200 allows 4.
  const float dt = 0.02f;
  for (float rate : {60.0f, 200.0f}) {
    c.setSteerRateLimit(rate);
    c.input()->setAutoInput(false);
    // Steers away from the side the wheels are on. The first pass goes from centre to +1 and the
    // second from there across to -1, which is why the last check reads -1.
    c.input()->setSteering(c.steerAngle() > 0.0f ? -1.0f : 1.0f);
    float previous = c.steerAngle(), fastest = 0.0f;
    for (int i = 0; i < 60; ++i) {
      world.step(1);
      fastest = std::max(fastest, std::abs(c.steerAngle() - previous));
      previous = c.steerAngle();
    }
    EXPECT_LE(fastest, rate * dt + 1e-3f) << rate;
    // The lower bound shows that the limit is actually reached; steering that is merely slow would
    // pass the upper bound alone.
    EXPECT_GE(fastest, rate * dt - 1e-3f) << rate;
    EXPECT_NEAR(std::abs(c.steerAngle()), c.maxSteerAngle, 0.5f) << rate;  // it got there in the end
  }
  EXPECT_FLOAT_EQ(c.input()->steering(), -1.0f);  // reads back what was written
}

TEST_F(VehicleTest, BrakesStopItAndBrakingAtAStandstillBacksItOut) {
  VehicleController& c = truck();
  c.startEngine();
  drive(c, 1.0f, 0.0f, 6.0f);
  ASSERT_GT(c.signedSpeed(), 12.0f);
  // The short drive only puts the brake on; the loop below does the stopping, with the brake still
  // held.
  drive(c, 0.0f, 1.0f, 0.1f);
  // Counts steps of 0.02 s. The cap of 400 is 8 s, so a truck that never stops still leaves the
  // loop and then fails the 3 s check, which allows fewer than 150 steps.
  int steps = 0;
  while (c.signedSpeed() > 0.3f && steps < 400) world.step(1), ++steps;
  EXPECT_LT(steps * 0.02f, 3.0f) << "a full brake from 12+ m/s should stop a truck in under 3 s";
  world.run(3.0);  // still braking, now at a standstill
  EXPECT_EQ(c.gear(), -1);
  EXPECT_LT(c.signedSpeed(), -1.0f);
  // reverseSpeed is a positive size while signedSpeed is negative going backwards, hence the minus
  // sign; 0.5 is slack for overshoot.
  EXPECT_GE(c.signedSpeed(), -c.reverseSpeed - 0.5f);
  drive(c, 1.0f, 0.0f, 4.0f);  // throttle again: forward
  EXPECT_GT(c.signedSpeed(), 1.0f);
  EXPECT_GE(c.gear(), 1);

  // The handbrake alone brings it down too, on the rear wheels.
  drive(c, 1.0f, 0.0f, 4.0f);
  ASSERT_GT(c.signedSpeed(), 10.0f);
  c.input()->setHandbrake(1.0f);
  drive(c, 0.0f, 0.0f, 4.0f);
  EXPECT_LT(c.speed(), 2.0f);
}

TEST_F(VehicleTest, NoDriveWithTheEngineOffOrTheInputHandlerSwitchedOff) {
  struct Case {
    const char* name;
    bool engine;
    bool handler;
    bool moves;
  };
  float x = 0.0f;
  for (Case k : {Case{"running", true, true, true}, Case{"engine off", false, true, false},
                 Case{"handler off", true, false, false}}) {
    // Each case gets a fresh truck, at x 10, 20 and 30 in turn.
    VehicleController& c = truck({}, {x += 10.0f, 0, 0});
    if (k.engine) c.startEngine();
    c.input()->setEnabled(k.handler);
    EXPECT_EQ(c.input()->enabled(), k.handler);
    // Switching the input handler off leaves the engine running; only the controls stop reaching
    // the truck.
    EXPECT_EQ(c.isEngineRunning(), k.engine);
    drive(c, 1.0f, 0.0f, 2.0f);
    EXPECT_EQ(c.speed() > 3.0f, k.moves) << k.name << " speed " << c.speed();
    destroy(&c.gameObject());
    world.step(1);
  }
}

TEST_F(VehicleTest, AutomaticInputReadsThePlayersControlsOnlyOnAPlayerTruck) {
  TruckSpec opponentSpec;
  // With no source to read, automatic input writes zero, which is how the throttle set by hand
  // further down gets lost.
  opponentSpec.input = VehicleInputSource::None;
  VehicleController& player = truck();
  VehicleController& opponent = truck(opponentSpec, {20, 0, 0});
  player.startEngine();
  opponent.startEngine();
  opponent.input()->setThrottle(1.0f);  // overwritten while the flag is on

  Input::setAxisOverride("Vertical", 1.0f);
  Input::setAxisOverride("Horizontal", -0.5f);
  world.run(2.0);
  EXPECT_FLOAT_EQ(player.input()->throttle(), 1.0f);
  EXPECT_FLOAT_EQ(player.input()->steering(), -0.5f);
  EXPECT_GT(player.speed(), 3.0f);
  EXPECT_FLOAT_EQ(opponent.input()->throttle(), 0.0f);
  EXPECT_LT(opponent.speed(), 0.2f);

  // Backwards on the vertical axis is the brake.
  Input::setAxisOverride("Vertical", -1.0f);
  world.step(2);
  // One axis feeds both pedals: -1 gives no throttle and a full brake.
  EXPECT_FLOAT_EQ(player.input()->throttle(), 0.0f);
  EXPECT_FLOAT_EQ(player.input()->brakes(), 1.0f);

  // With the flag off, code drives the opponent and the player's controls do not reach it.
  opponent.input()->setAutoInput(false);
  opponent.input()->setThrottle(1.0f);
  world.run(2.0);
  EXPECT_FLOAT_EQ(opponent.input()->throttle(), 1.0f);
  // The vertical axis still stands at -1 here, so moving forward shows that the opponent follows
  // its own throttle.
  EXPECT_GT(opponent.signedSpeed(), 3.0f);
  // The overrides are static state of Input, so they are cleared before another test can read
  // them.
  Input::clearAxisOverride("Vertical");
  Input::clearAxisOverride("Horizontal");
}

TEST_F(VehicleTest, InputsAreClampedAndNaNIsIgnored) {
  VehicleController& c = truck();
  VehicleInput& in = *c.input();
  // Throttle and brakes are held to 0..1 and steering to -1..1, so 3 becomes 1, -2 becomes 0 and
  // -7 becomes -1.
  in.setBrakes(3.0f);
  in.setThrottle(-2.0f);
  in.setSteering(-7.0f);
  EXPECT_FLOAT_EQ(in.brakes(), 1.0f);
  EXPECT_FLOAT_EQ(in.throttle(), 0.0f);
  EXPECT_FLOAT_EQ(in.steering(), -1.0f);
  // A clamp has no sensible result for NaN, so the last good value, -1, has to stay.
  in.setSteering(std::nanf(""));
  EXPECT_FLOAT_EQ(in.steering(), -1.0f);
  LogCapture log;
  // Both bad settings are refused rather than clamped: the defaults of 60 and 120 remain, and each
  // refusal is logged once.
  c.setMaxPower(std::nanf(""));
  c.setSteerRateLimit(-5.0f);
  EXPECT_FLOAT_EQ(c.maxPower(), 60.0f);
  EXPECT_FLOAT_EQ(c.steerRateLimit(), 120.0f);
  EXPECT_EQ(log.count("must be 0 or more"), 2);
}

TEST_F(VehicleTest, EngineSoundPlaysWhileTheEngineRunsAndCanBeSwitchedOff) {
  VehicleController& c = truck();
  EngineSound* sound = c.engineSound();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(sound->source(), nullptr);
  world.step(2);
  EXPECT_FALSE(sound->source()->isPlaying());
  c.startEngine();
  world.step(2);
  EXPECT_TRUE(sound->source()->isPlaying());
  const float idlePitch = sound->source()->pitch();
  drive(c, 1.0f, 0.0f, 1.0f);
  EXPECT_GT(sound->source()->pitch(), idlePitch);
  sound->setEnabled(false);
  world.step(1);
  EXPECT_FALSE(sound->enabled());
  EXPECT_FALSE(sound->source()->isPlaying());
  sound->setEnabled(true);
  // The engine stops before the next step, so the sound component is enabled again but has nothing
  // to play.
  c.stopEngine();
  world.step(2);
  EXPECT_TRUE(sound->enabled());
  EXPECT_FALSE(sound->source()->isPlaying());
}

}  // namespace vehicle_test

namespace vehicle_test {

// A wedge ramp across the way ahead, then a row of bumps: the truck flies, lands on its wheels and
// keeps going straight.
TEST_F(VehicleTest, JumpsARampAndCrossesBumpsUpright) {
  GameObject& ramp = createObject("Ramp");
  // The ramp climbs 1.8 over a length of 10, about 10 degrees, and ends in a sheer drop at z 70.
  // Its two triangles share the diagonal from vertex 0 to vertex 2 and are wound so that their
  // normals point up.
  ramp.addComponent<MeshCollider>()->setMesh({{-5, 0, 60}, {-5, 1.8f, 70}, {5, 1.8f, 70}, {5, 0, 60}}, {0, 1, 2, 0, 2, 3});
  for (int i = 0; i < 8; ++i) {
    GameObject& bump = createObject("Bump");
    // The centre is 0.1 below the ground and the radius is 0.25, so each bump stands 0.15 proud.
    // The eight run from z 140 to 168.
    bump.transform().setPosition({0, -0.1f, 140.0f + 4.0f * static_cast<float>(i)});
    bump.addComponent<CapsuleCollider>()->setDirection(CapsuleCollider::Direction::X);
    bump.getComponent<CapsuleCollider>()->setRadius(0.25f);
    bump.getComponent<CapsuleCollider>()->setHeight(12.0f);
  }
  VehicleController& c = truck();
  c.startEngine();
  c.input()->setAutoInput(false);
  c.input()->setThrottle(1.0f);
  bool airborne = false;
  float minUp = 1.0f;
  // The step cap is 20 s of driving, so a stuck truck ends the loop and fails the distance check
  // instead of hanging the test.
  for (int i = 0; i < 1000 && c.transform().position().z < 200.0f; ++i) {
    world.step(1);
    // Only flight past the ramp's edge at z 70 counts, so a drop onto the wheels at the start
    // cannot set the flag.
    airborne = airborne || (c.groundedWheels() == 0 && c.transform().position().z > 70.0f);
    // Keeps the worst tilt of the whole run; 0.8 allows about 37 degrees in the air or on landing.
    minUp = std::min(minUp, c.transform().up().y);
  }
  EXPECT_TRUE(airborne) << "the ramp should launch it";
  EXPECT_GT(c.transform().position().z, 200.0f);
  EXPECT_GT(minUp, 0.8f);
  EXPECT_NEAR(c.transform().position().x, 0.0f, 3.0f);
  world.run(1.0);
  EXPECT_EQ(c.groundedWheels(), 4);
  EXPECT_GT(c.transform().up().y, 0.98f);
}

}  // namespace vehicle_test
