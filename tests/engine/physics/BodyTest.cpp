/*
 * Runs rigid bodies through a physics world in fixed 0.02 s steps and compares their motion with
 * values worked out by hand. The fixture's helpers make a box with a collider, put a Rigidbody on
 * it and advance the world. Many tests take one step before they push a body, because a new body
 * enters the world with a step and continuous forces need it there. Bodies fall unless gravity is
 * switched off, which is done where it would blur the numbers.
 */
#include "PhysicsFixture.h"

namespace physics_test {

TEST_F(PhysicsTest, BodyFallsAndRestsOnStaticGround) {
  ground();
  GameObject& crate = box("Crate", {0, 3, 0}, {1, 1, 1});
  Rigidbody& rb = body(crate, 10.0f);
  // After 0.2 s of free fall the speed is near 2 m/s and the drop about 0.2 m, well before the
  // landing.
  steps(10);
  EXPECT_LT(crate.transform().position().y, 3.0f);
  EXPECT_LT(rb.velocity().y, -1.0f);
  steps(150);
  // The centre of a 1 m box rests half a metre above the ground.
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, DragDividesSpeedByOnePlusDragTimesStepEachStep) {
  GameObject& o = box("Puck", {0, 0, 0}, {1, 1, 1});
  Rigidbody& rb = body(o);
  rb.setUseGravity(false);
  rb.setDrag(2.0f);
  steps(1);
  rb.setVelocity({10, 0, 0});
  float expected = 10.0f;
  for (int i = 0; i < 20; ++i) {
    steps(1);
    // Each step divides by 1.04: 10, 9.615, 9.246 and so on. Multiplying by 1 - 0.04 would give
    // 9.6 at the first step, which the tolerance of 0.001 tells apart.
    expected /= 1.0f + 2.0f * 0.02f;
    ASSERT_NEAR(rb.velocity().x, expected, 1e-3f) << "step " << i;
  }
}

TEST_F(PhysicsTest, HeavyAngularDragStaysStable) {
  GameObject& o = box("Spinner", {0, 0, 0}, {1, 1, 1});
  Rigidbody& rb = body(o);
  rb.setUseGravity(false);
  rb.setAngularDrag(50.0f);
  steps(1);
  rb.setAngularVelocity({0, 5, 0});
  float previous = 5.0f;
  for (int i = 0; i < 30; ++i) {
    steps(1);
    const float w = rb.angularVelocity().y;
    ASSERT_TRUE(std::isfinite(w));
    // Drag may stop the spin but not reverse it. A factor of 1 - drag * step would reach zero at
    // this setting and turn negative with any more drag.
    ASSERT_GE(w, 0.0f);
    ASSERT_LE(w, previous / 2.0f + 1e-4f);  // 1 + 50 * 0.02 = 2
    previous = w;
  }
  EXPECT_TRUE(isFinite(o.transform().rotation()));
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float dv;  // for 10 units on 2 kg over one 0.02 s step
  };
  // Force: 10 / 2 * 0.02 = 0.1. Acceleration leaves out the mass: 10 * 0.02 = 0.2. Impulse leaves
  // out the time: 10 / 2 = 5. VelocityChange leaves out both.
  const Case cases[] = {{ForceMode::Force, 0.1f}, {ForceMode::Acceleration, 0.2f}, {ForceMode::Impulse, 5.0f},
                        {ForceMode::VelocityChange, 10.0f}};
  float x = 0.0f;
  for (const Case& k : cases) {
    // Earlier blocks stay in the world and keep drifting, so each new one starts 5 m further on
    // and cannot touch them.
    GameObject& o = box("Block", {x += 5.0f, 0, 0}, {1, 1, 1});
    Rigidbody& rb = body(o, 2.0f);
    rb.setUseGravity(false);
    steps(1);
    rb.addForce({10, 0, 0}, k.mode);
    steps(1);
    EXPECT_NEAR(rb.velocity().x, k.dv, 1e-3f) << static_cast<int>(k.mode);
  }
}

TEST_F(PhysicsTest, KinematicSwitchKeepsThePose) {
  GameObject& o = box("Crate", {0, 10, 0}, {1, 1, 1});
  o.transform().setEulerAngles({0, 30, 0});
  Rigidbody& rb = body(o);
  steps(20);
  const Vec3 p = o.transform().position();
  const Quat q = o.transform().rotation();
  // Makes sure the pose to be kept is one from the middle of the fall, not the starting pose.
  ASSERT_LT(p.y, 9.5f);
  rb.setKinematic(true);
  steps(20);
  EXPECT_NEAR(glm::length(o.transform().position() - p), 0.0f, 1e-4f);
  EXPECT_TRUE(sameRotation(o.transform().rotation(), q));
  // Moved by code while kinematic, it stays where it was put.
  o.transform().setPosition({3, 8, 0});
  steps(5);
  EXPECT_NEAR(glm::length(o.transform().position() - Vec3(3, 8, 0)), 0.0f, 1e-4f);
  rb.setKinematic(false);
  // One step of gravity is about 4 mm, hence the narrow band just under 8. A body that resumed
  // from its pose before the move would be back at x = 0.
  steps(1);
  EXPECT_NEAR(o.transform().position().x, 3.0f, 1e-3f);
  EXPECT_LT(o.transform().position().y, 8.0f);
  EXPECT_GT(o.transform().position().y, 7.9f);
}

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
  GameObject& o = box("Crate", {0, 10, 0}, {1, 1, 1});
  Rigidbody& rb = body(o);
  // Leaves movement along y and z and rotation about x free.
  rb.setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                    RigidbodyConstraints::FreezeRotationZ);
  steps(1);
  rb.setVelocity({3, 0, 2});
  for (int i = 0; i < 20; ++i) {
    rb.addForce({50, 0, 0});
    rb.addTorque({2, 2, 2});
    steps(1);
  }
  EXPECT_NEAR(o.transform().position().x, 0.0f, 1e-4f);
  // 2 m/s over 20 steps, or 0.4 s, is about 0.8 m.
  EXPECT_GT(o.transform().position().z, 0.5f);  // z is free
  EXPECT_LT(o.transform().position().y, 9.5f);  // and so is y
  EXPECT_NEAR(rb.angularVelocity().y, 0.0f, 1e-4f);
  EXPECT_NEAR(rb.angularVelocity().z, 0.0f, 1e-4f);
  // The same torque acts on all three axes, so the turn about x shows that the other two were held
  // by the constraints and not for lack of a push.
  EXPECT_GT(std::abs(rb.angularVelocity().x), 0.1f);
}

TEST_F(PhysicsTest, ChangingTheCentreOfMassKeepsTheWorldPose) {
  GameObject& o = box("Plank", {1, 2, 3}, {4, 0.5f, 1});
  o.transform().setEulerAngles({0, 0, 20});
  Rigidbody& rb = body(o);
  rb.setUseGravity(false);
  steps(1);
  EXPECT_NEAR(glm::length(rb.centreOfMass()), 0.0f, 1e-5f);  // the box's own centre
  const Vec3 p = o.transform().position();
  const Quat q = o.transform().rotation();
  rb.setCentreOfMass({1.5f, 0, 0});
  // Checked before any step as well as after: the 1.5 m shift of the centre must not drag the
  // object along, neither at once nor when the simulation writes the pose back.
  EXPECT_NEAR(glm::length(o.transform().position() - p), 0.0f, 1e-5f);
  steps(5);
  EXPECT_NEAR(glm::length(o.transform().position() - p), 0.0f, 1e-4f);
  EXPECT_TRUE(sameRotation(o.transform().rotation(), q));
  // The centre is given in local space. With the 20 degree tilt it lies about 1.41 m along x and
  // 0.51 m up from the object's position.
  EXPECT_NEAR(glm::length(rb.worldCentreOfMass() - o.transform().transformPoint({1.5f, 0, 0})), 0.0f, 1e-4f);
  // A push through the new centre does not turn it.
  rb.addForceAtPosition({0, 10, 0}, rb.worldCentreOfMass(), ForceMode::Impulse);
  steps(2);
  // The push has no lever arm about the new centre. About the old one it would have an arm of 1.41
  // m and spin the plank.
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-4f);
  EXPECT_GT(rb.velocity().y, 1.0f);
}

TEST_F(PhysicsTest, ExplosionFallsOffWithDistanceAndStopsAtTheRadius) {
  std::vector<Rigidbody*> bodies;
  for (float d : {1.0f, 3.0f, 5.0f}) {
    Rigidbody& rb = body(box("Crate", {d, 0, 0}, {0.2f, 0.2f, 0.2f}));
    rb.setUseGravity(false);
    bodies.push_back(&rb);
  }
  steps(1);
  // The velocities are read below without a step in between, so an impulse has to act at once on a
  // body already in the world.
  for (Rigidbody* rb : bodies) rb->addExplosionForce(100.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::Impulse);
  // 1 - d / r of the full impulse on 1 kg: 75, 25, and nothing beyond the radius.
  EXPECT_NEAR(bodies[0]->velocity().x, 75.0f, 1e-2f);
  // Distance counts to the body's centre: 1 - 3 / 4 = 0.25. Measured to the near face at 2.9 it
  // would be 27.5.
  EXPECT_NEAR(bodies[1]->velocity().x, 25.0f, 1e-2f);
  EXPECT_EQ(bodies[2]->velocity(), Vec3(0.0f));
  // The upwards modifier tilts the push upwards.
  bodies[2]->addExplosionForce(100.0f, {4, 0, 0}, 4.0f, 1.0f, ForceMode::Impulse);
  // Blast and body are at the same height, so without the modifier the push would have no upward
  // part.
  EXPECT_GT(bodies[2]->velocity().y, 0.0f);
}

TEST_F(PhysicsTest, ABodyAddedThisFrameKeepsTheBlowItIsGivenForItsFirstStep) {
  GameObject& o = box("Panel", {1, 0, 0}, {0.2f, 0.2f, 0.2f});
  steps(1);
  // Added after the step, so the calls below reach a body that is not yet in the world. The
  // impulse and the velocity change must be held until its first step.
  Rigidbody& rb = body(o, 2.0f);
  rb.setUseGravity(false);
  rb.addExplosionForce(100.0f, {0, 0, 0}, 4.0f, 0.0f, ForceMode::Impulse);  // 75 on 2 kg
  rb.addForce({0, 0, 3}, ForceMode::VelocityChange);
  rb.addForce({0, 50, 0}, ForceMode::Force);  // a continuous force needs the body in the world
  steps(1);
  EXPECT_NEAR(rb.velocity().x, 37.5f, 1e-2f);
  EXPECT_NEAR(rb.velocity().z, 3.0f, 1e-3f);
  // Had the force been kept, it would show as 50 / 2 * 0.02 = 0.5.
  EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, BadValuesAreLoggedAndIgnored) {
  GameObject& o = box("Crate", {0, 5, 0}, {1, 1, 1});
  Rigidbody& rb = body(o, 3.0f);
  rb.setUseGravity(false);
  steps(1);
  LogCapture log;
  for (float m : {0.0f, -2.0f, std::nanf("")}) rb.setMass(m);
  EXPECT_FLOAT_EQ(rb.mass(), 3.0f);
  EXPECT_EQ(log.count("must be a positive number"), 3);
  const float nan = std::nanf("");
  rb.addForce({nan, 0, 0});
  rb.addTorque({0, nan, 0});
  rb.addForceAtPosition({1, 0, 0}, {nan, 0, 0});
  rb.setVelocity({nan, 1, 1});
  rb.addExplosionForce(nan, {0, 0, 0}, 5.0f);
  rb.setDrag(-1.0f);
  // One message for each of the five calls given a NaN; the negative drag has a message of its
  // own.
  EXPECT_EQ(log.count("not finite"), 5);
  EXPECT_EQ(log.count("Drag"), 1);
  o.transform().setPosition({nan, 0, 0});
  steps(3);
  EXPECT_TRUE(log.contains("not finite; the body stays"));
  EXPECT_TRUE(isFinite(rb.velocity()));
  EXPECT_TRUE(isFinite(rb.worldCentreOfMass()));
  o.transform().setPosition({0, 5, 0});
  steps(2);
  // Gravity is off, so any offset here would be left over from the bad position or the rejected
  // calls.
  EXPECT_NEAR(o.transform().position().y, 5.0f, 1e-3f);

  // Born at a position that is not finite: left out until it is put somewhere real.
  GameObject& lost = box("Lost", {nan, 0, 0}, {1, 1, 1});
  Rigidbody& lostBody = body(lost);
  steps(2);
  EXPECT_TRUE(log.contains("has a pose that is not finite"));
  lost.transform().setPosition({20, 5, 0});
  steps(10);
  EXPECT_LT(lost.transform().position().y, 5.0f);
  EXPECT_LT(lostBody.velocity().y, -0.5f);

  // The same recovery for a collider without a Rigidbody: the step after the move brings it into
  // the world, and the ray meets its face at x = -30.5 after 4.5 m.
  GameObject& wall = box("Wall", {nan, 0, 0}, {1, 4, 4});
  steps(1);
  wall.transform().setPosition({-30, 0, 0});
  steps(1);
  EXPECT_TRUE(Physics::raycast({-35, 0, 0}, {1, 0, 0}, 10.0f));

  GameObject& m = createObject("Broken");
  auto* mesh = m.addComponent<MeshCollider>();
  EXPECT_FALSE(mesh->setMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2}));   // no area
  EXPECT_FALSE(mesh->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}));   // index out of range
  EXPECT_FALSE(mesh->setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}));      // not whole triangles
  EXPECT_EQ(log.count("Mesh collider on \"Broken\""), 3);
  EXPECT_FALSE(Physics::raycast({0.2f, 5, 0.2f}, {0, -1, 0}, 10.0f, 1u));  // it has no surface
  // Wound to face up, towards the ray. The ray now starts at 3 m, below the crate that spans 4.5
  // to 5.5, and passes inside the triangle because 0.2 + 0.2 is less than 1.
  EXPECT_TRUE(mesh->setMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}));
  EXPECT_TRUE(Physics::raycast({0.2f, 3, 0.2f}, {0, -1, 0}, 10.0f, 1u));
  auto* terrain = m.addComponent<TerrainCollider>();
  // Refused in turn: a single row, which encloses no cell; a height that is NaN; and a terrain
  // with no width.
  EXPECT_FALSE(terrain->setHeights(1, 4, {0, 0, 0, 0}, {1, 1}));
  EXPECT_FALSE(terrain->setHeights(2, 2, {0, 0, nan, 0}, {1, 1}));
  EXPECT_FALSE(terrain->setHeights(2, 2, {0, 0, 0, 0}, {0, 1}));
}

TEST_F(PhysicsTest, SeveralCollidersMakeOneCompoundBody) {
  ground();
  GameObject& root = createObject("Dumbbell");
  root.transform().setPosition({0, 2, 0});
  Rigidbody& rb = body(root, 4.0f);
  // The root has no collider of its own. Its shape comes from these two children, whose colliders
  // must report the root's body as theirs.
  box("Left", {-2, 2, 0}, {1, 1, 1}, &root.transform());
  box("Right", {2, 2, 0}, {1, 1, 1}, &root.transform());
  steps(150);
  EXPECT_EQ(box("Probe", {50, 0, 0}, {1, 1, 1}).getComponent<Collider>()->attachedRigidbody(), nullptr);
  EXPECT_EQ(GameObject::find("Left")->getComponent<Collider>()->attachedRigidbody(), &rb);
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f);
  // The ends are equal and equally far from the root, so it lands flat and stays level.
  EXPECT_GT(root.transform().up().y, 0.999f);
  // Taking one end away leaves a body that tips over onto its remaining end... or at least keeps working.
  destroy(GameObject::find("Right"));
  steps(100);
  EXPECT_TRUE(isFinite(root.transform().position()));
  // The remaining cube should lie on a face, its centre half a metre up. The root may end up
  // elsewhere, so its position is just checked to be finite.
  EXPECT_NEAR(GameObject::find("Left")->transform().position().y, 0.5f, 0.1f);
}

TEST_F(PhysicsTest, SleepingBodiesWakeWhenPushed) {
  ground();
  // Placed at its resting height, so it has no fall to settle from before it can sleep.
  GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody& rb = body(crate);
  steps(200);
  EXPECT_TRUE(rb.isSleeping());
  rb.addForce({0, 500, 0});
  // Awake as soon as the force is added, without waiting for a step. 500 on 1 kg for one step
  // gives about 10 m/s, nearly a metre of rise in five steps.
  EXPECT_FALSE(rb.isSleeping());
  steps(5);
  EXPECT_GT(crate.transform().position().y, 0.6f);
}

}  // namespace physics_test

namespace physics_test {

TEST_F(PhysicsTest, ABouncyBallBouncesOnADeadFloorAndADeadOneDoesNot) {
  ground();
  float x = 0.0f;
  std::vector<float> peaks;
  for (float bounciness : {0.0f, 0.8f}) {
    GameObject& ball = createObject("Ball");
    ball.transform().setPosition({x += 3.0f, 3, 0});
    auto* sphere = ball.addComponent<SphereCollider>();
    sphere->setMaterial({0.6f, bounciness});
    body(ball);
    steps(40);  // well after the first landing (about 0.7 s)
    float peak = 0.0f;
    for (int i = 0; i < 60; ++i) {
      steps(1);
      // Keeps the highest point from 0.8 s to 2 s, which spans the top of the first bounce at
      // about 1.3 s.
      peak = std::max(peak, ball.transform().position().y);
    }
    peaks.push_back(peak);
  }
  EXPECT_LT(peaks[0], 0.6f);
  // The larger bounciness of the pair has to win. A fall of 2.5 m at 0.8 rebounds 0.64 * 2.5 = 1.6
  // m, to a height near 2.1; averaged with the floor's 0 it would be 0.4, and the ball would stay
  // below 1.
  EXPECT_GT(peaks[1], 1.2f);
}

}  // namespace physics_test
