#include "PhysicsFixture.h"

namespace physics_test {

// A weightless door hinged to the world about the vertical axis through its edge.
class HingeTest : public PhysicsTest {
 protected:
  HingeTest() {
    door = &box("Door", {0, 0, 0}, {2, 2, 0.1f});
    rb = &body(*door, 10.0f);
    rb->setUseGravity(false);
    rb->setAngularDrag(0.0f);
    hinge = door->addComponent<HingeJoint>();
    hinge->setAxis({0, 1, 0});
    hinge->setAnchor({-1, 0, 0});
    steps(1);
  }
  GameObject* door;
  Rigidbody* rb;
  HingeJoint* hinge;
};

TEST_F(HingeTest, MotorReachesItsTargetVelocityUnderItsForce) {
  hinge->setMotor({90.0f, 50.0f, false});
  hinge->setUseMotor(true);
  steps(100);
  EXPECT_NEAR(hinge->velocity(), 90.0f, 3.0f);
  // The hinge holds the edge in place while the door swings.
  EXPECT_NEAR(glm::length(door->transform().transformPoint({-1, 0, 0}) - Vec3(-1, 0, 0)), 0.0f, 0.02f);
  // Too weak a motor takes longer: after 0.1 s it is still well short.
  hinge->setMotor({-90.0f, 1.0f, false});
  steps(5);
  EXPECT_GT(hinge->velocity(), 0.0f);
}

TEST_F(HingeTest, SpringHoldsItsTargetAngle) {
  hinge->setSpring({200.0f, 40.0f, 40.0f});
  hinge->setUseSpring(true);
  steps(250);
  EXPECT_NEAR(hinge->angle(), 40.0f, 2.0f);
  EXPECT_NEAR(hinge->velocity(), 0.0f, 2.0f);
  hinge->setSpring({200.0f, 40.0f, -30.0f});
  steps(250);
  EXPECT_NEAR(hinge->angle(), -30.0f, 2.0f);
}

TEST_F(HingeTest, AWriteReplacesTheWholeRecord) {
  hinge->setMotor({90.0f, 50.0f, false});
  hinge->setUseMotor(true);
  steps(50);
  ASSERT_NEAR(hinge->velocity(), 90.0f, 3.0f);
  JointMotor faster;
  faster.targetVelocity = 360.0f;  // force left at its default of 0
  hinge->setMotor(faster);
  EXPECT_FLOAT_EQ(hinge->motor().force, 0.0f);
  steps(50);
  EXPECT_LT(hinge->velocity(), 100.0f);  // a motor without force drives nothing

  hinge->setSpring({100.0f, 10.0f, 45.0f});
  JointSpring target;
  target.targetPosition = 10.0f;
  hinge->setSpring(target);
  EXPECT_FLOAT_EQ(hinge->spring().spring, 0.0f);
  EXPECT_FLOAT_EQ(hinge->spring().damper, 0.0f);
}

TEST_F(HingeTest, LimitsStopTheSwing) {
  hinge->setLimits({-20.0f, 30.0f});
  hinge->setUseLimits(true);
  hinge->setMotor({120.0f, 100.0f, false});
  hinge->setUseMotor(true);
  steps(100);
  EXPECT_NEAR(hinge->angle(), 30.0f, 2.0f);
  hinge->setMotor({-120.0f, 100.0f, false});
  steps(100);
  EXPECT_NEAR(hinge->angle(), -20.0f, 2.0f);
}

TEST_F(PhysicsTest, HingeToAConnectedBodyTurnsWithIt) {
  GameObject& base = box("Base", {0, 0, 0}, {1, 1, 1});
  Rigidbody& baseBody = body(base, 100.0f);
  baseBody.setUseGravity(false);
  GameObject& wheel = box("Wheel", {2, 0, 0}, {1, 1, 1});
  Rigidbody& wheelBody = body(wheel, 1.0f);
  wheelBody.setUseGravity(false);
  auto* hinge = wheel.addComponent<HingeJoint>();
  hinge->setAxis({1, 0, 0});
  hinge->setConnectedBody(&baseBody);
  hinge->setMotor({180.0f, 20.0f, false});
  hinge->setUseMotor(true);
  steps(1);
  baseBody.setVelocity({0, 0, 2});
  steps(50);
  EXPECT_NEAR(hinge->velocity(), 180.0f, 5.0f);
  // The wheel's centre stays on the point of the base it was hinged at (the base may turn a little).
  EXPECT_NEAR(glm::length(wheel.transform().position() - base.transform().transformPoint({2, 0, 0})), 0.0f, 0.02f);
  EXPECT_GT(base.transform().position().z, 1.5f);
  // The connected body going away leaves the wheel hinged to nothing, without a crash.
  destroy(&base);
  steps(5);
  EXPECT_FALSE(hinge->connectedBody());
}

}  // namespace physics_test

namespace physics_test {

// A truck built of hinges moves its centre of mass a little every step; the joints must hold.
TEST_F(PhysicsTest, MovingTheCentreOfMassEveryStepKeepsHingesAndPose) {
  GameObject& chassis = box("Chassis", {0, 0, 0}, {2, 0.5f, 4});
  Rigidbody& body0 = body(chassis, 200.0f);
  body0.setUseGravity(false);
  GameObject& wheel = box("Wheel", {1.5f, 0, 1.5f}, {0.5f, 1, 1});
  Rigidbody& wheelBody = body(wheel, 5.0f);
  wheelBody.setUseGravity(false);
  auto* hinge = wheel.addComponent<HingeJoint>();
  hinge->setAxis({1, 0, 0});
  hinge->setConnectedBody(&body0);
  hinge->setMotor({90.0f, 50.0f, false});
  hinge->setUseMotor(true);
  body0.setCentreOfMass({0, 0, 0});
  steps(1);
  for (int i = 0; i < 50; ++i) {
    body0.setCentreOfMass({0, 0.3f * std::sin(static_cast<float>(i) * 0.2f), 0.1f});
    steps(1);
  }
  EXPECT_NEAR(hinge->velocity(), 90.0f, 5.0f);
  EXPECT_GT(hinge->angle(), 60.0f);  // measured from where it was built, not from the last step
  EXPECT_NEAR(glm::length(wheel.transform().position() - chassis.transform().transformPoint({1.5f, 0, 1.5f})), 0.0f, 0.02f);
  EXPECT_NEAR(glm::length(body0.worldCentreOfMass() - chassis.transform().transformPoint(body0.centreOfMass())), 0.0f, 1e-3f);
}

}  // namespace physics_test
