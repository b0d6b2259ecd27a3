// The hinge-joint monster truck on its real template: it rests, drives by the axes, brakes, and gets
// back on its wheels from its roof; the engine note follows speed and throttle.
#include <gtest/gtest.h>

#include "RaceKit.h"
#include "content/Content.h"
#include "content/templates/MonsterTruck.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "race/truck/MonsterTruckController.h"

using namespace engine;
using racetest::RaceKit;

namespace {
struct Yard {
  RaceKit kit;
  InputSystem* input = nullptr;
  GameObject* truck = nullptr;
  MonsterTruckController* c = nullptr;
  Rigidbody* body = nullptr;

  explicit Yard(Quat rotation = kIdentity, float lift = 0.0f) {
    input = &kit.world.engine().addModule(std::make_unique<InputSystem>());
    content::trucks::registerMonsterTruck();
    kit.world.load([&] {
      GameObject& ground = content::box("Ground", content::node("World"), {0, -0.5f, 0}, {400, 1, 400}, Vec4(0.4f));
      ground.layer = content::kGroundLayer;
      truck = instantiate(content::trucks::monsterTruck(), {0, content::trucks::kMonsterWheelRadius + lift, 0}, rotation);
    });
    c = truck->getComponent<MonsterTruckController>();
    body = truck->getComponent<Rigidbody>();
  }
  Vec3 at() const { return truck->transform().position(); }
  void axis(const char* name, float v) { Input::setAxisOverride(name, v); }
};
}  // namespace

TEST(MonsterTruck, RestsOnItsWheelsAndDrivesAndSteersByTheAxes) {
  Yard y;
  const Vec3 start = y.at();
  y.kit.world.run(1.0);
  EXPECT_LT(glm::distance(y.at(), start), 0.05f) << "settled without a jump";
  EXPECT_TRUE(y.c->grounded());

  y.axis("Vertical", 1.0f);
  y.kit.world.run(4.0);
  EXPECT_GT(y.at().z, start.z + 15.0f);
  EXPECT_GT(y.c->forwardSpeed(), 8.0f);
  EXPECT_NEAR(y.at().x, start.x, 1.5f);

  y.axis("Horizontal", 1.0f);
  const Vec3 before = y.truck->transform().forward();
  y.kit.world.run(1.5);
  EXPECT_GT(signedAngle(before, y.truck->transform().forward(), {0, 1, 0}), 20.0f) << "turns right";
  EXPECT_NEAR(y.c->steeringJoint[0]->spring().targetPosition, y.c->MaxTurnAngle, 1e-3f);
  EXPECT_EQ(y.c->steeringJoint[2]->spring().targetPosition, 0.0f);  // the rear does not steer

  // The brake holds every wheel about X and nothing else; let go, the wheels are free again.
  y.axis("Horizontal", 0.0f);
  y.axis("Jump", 1.0f);
  y.kit.world.step();
  for (auto& j : y.c->wheelJoints)
    EXPECT_EQ(j->gameObject().getComponent<Rigidbody>()->constraints(), RigidbodyConstraints::FreezeRotationX);
  EXPECT_EQ(y.c->wheelJoints[0]->motor().force, 0.0f);
  y.axis("Jump", 0.0f);
  y.kit.world.step();
  for (auto& j : y.c->wheelJoints) EXPECT_EQ(j->gameObject().getComponent<Rigidbody>()->constraints(), 0u);
}

TEST(MonsterTruck, OnItsRoofItIsSetUprightAfterThreeSecondsOnItsSideItAsksForTheResetButton) {
  Yard y(euler(0, 0, 180), 1.6f);
  const float x = y.at().x;
  y.kit.world.run(2.0);
  EXPECT_NEAR(y.truck->transform().localEulerAngles().z, 180.0f, 10.0f) << "still on its roof";
  ASSERT_TRUE(y.kit.world.runUntil([&] { return y.truck->transform().up().y > 0.9f; }, 2.0));
  EXPECT_NEAR(y.kit.world.engine().realtime(), 3.0, 0.25);
  EXPECT_NEAR(y.at().x, x, 0.5f);
  y.kit.world.run(2.0);
  EXPECT_TRUE(y.c->grounded()) << "back on its wheels";
  EXPECT_GT(y.truck->transform().up().y, 0.95f);

  // On its side the countdown waits and the race manager's reset hook is asked every step.
  RaceKit kit;
  auto s = kit.loadLevel({.levels = 1});
  kit.world.step();
  GameObject& side = content::node("SideTruck", nullptr, {0, 5, 0}, euler(0, 0, 120));
  side.addComponent<Rigidbody>()->setKinematic(true);
  auto* onSide = side.addComponent<MonsterTruckController>();
  kit.world.step();
  LogCapture log;
  const float timer = onSide->resetTimerInMs;
  kit.world.step(5);
  EXPECT_GE(log.count("Reset Button Anim Here"), 4);
  EXPECT_EQ(onSide->resetTimerInMs, timer);
  (void)s;
}

TEST(MonsterTruck, EngineNoteAndRestingDamping) {
  Yard y;
  y.kit.world.step();
  AudioSource& engine = *y.c->engineSound;
  EXPECT_TRUE(engine.isPlaying());
  // Standing with full throttle the note is a tenth of the way up; the volume climbs 0.01 a step.
  y.axis("Vertical", 1.0f);
  y.body->setKinematic(true);
  y.kit.world.step(3);
  const float range = y.c->maxPitch - y.c->minPitch;
  EXPECT_NEAR(engine.pitch(), y.c->minPitch + range * 2.0f / y.c->maxSpeed, 1e-3f);
  const float v = engine.volume();
  y.kit.world.step();
  EXPECT_NEAR(engine.volume() - v, 0.01f, 1e-4f);

  // With no throttle a moving truck loses speed fast.
  y.axis("Vertical", 0.0f);
  y.body->setKinematic(false);
  y.body->setVelocity({0, 0, 10});
  y.kit.world.run(1.0);
  EXPECT_LT(glm::length(y.body->velocity()), 3.0f);
}
