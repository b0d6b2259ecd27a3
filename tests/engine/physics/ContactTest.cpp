/*
 * Steps small scenes and checks which trigger and collision callbacks reach the objects involved.
 * A test builds boxes and bodies with the fixture's helpers, adds a ContactLog or StartProbe to
 * the objects it watches, advances the world with steps() and reads what was recorded. The logs
 * hold strings such as "enter:Zone", so the expectations depend on the names given to box(). The
 * layer tests also compare where bodies come to rest.
 */
#include "PhysicsFixture.h"

namespace physics_test {

namespace {
// Remembers whether it had started when its first contact came.
class StartProbe : public Behaviour {
 public:
  bool startedBeforeContact = false;
  bool contact = false;
  void onTriggerEnter(Collider&) override {
    // Samples the first contact alone; a later one could report true even if the first had come
    // too early.
    if (!contact) startedBeforeContact = hasStarted();
    contact = true;
  }
};
}  // namespace

struct TriggerCase {
  const char* name;
  bool kinematic;     // the mover's body is kinematic (moved by code) rather than dynamic (falling)
  bool moverIsTrigger;  // the moving collider is the trigger and the static one is solid
};

class TriggerPasses : public PhysicsTest, public ::testing::WithParamInterface<TriggerCase> {};

// A mover passes through a zone: enter once, stay while inside, exit once, on both the collider's own
// object and its body's object.
TEST_P(TriggerPasses, EnterStayExitOnColliderAndBodyObjects) {
  const TriggerCase k = GetParam();
  GameObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
  // Exactly one of the two colliders is a trigger in each case, so the pair can overlap without
  // being stopped.
  zone.getComponent<BoxCollider>()->setTrigger(!k.moverIsTrigger);
  auto* zoneLog = zone.addComponent<ContactLog>();

  GameObject& root = createObject("Mover");
  root.transform().setPosition({0, 4, 0});
  Rigidbody& rb = body(root);
  rb.setKinematic(k.kinematic);
  // The collider sits on a child and the Rigidbody on the root, which lets the test tell the two
  // receivers apart.
  GameObject& part = box("Part", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, &root.transform());
  part.getComponent<BoxCollider>()->setTrigger(k.moverIsTrigger);
  auto* rootLog = root.addComponent<ContactLog>();
  auto* partLog = part.addComponent<ContactLog>();

  // A kinematic mover drops 0.1 a step, about 80 steps from 4 to -4; the cap of 200 ends the loop
  // if a mover gets stuck. With half heights of 1 and 0.25 the pair overlaps while y is between
  // 1.25 and -1.25, about 25 such steps, well over the three stays asked for below.
  for (int i = 0; i < 200 && root.transform().position().y > -4.0f; ++i) {
    if (k.kinematic) root.transform().setPosition(root.transform().position() - Vec3(0, 0.1f, 0));
    steps(1);
  }
  ASSERT_LT(root.transform().position().y, -3.0f);
  for (ContactLog* log : {rootLog, partLog}) {
    EXPECT_EQ(log->count("enter:Zone"), 1) << k.name;
    EXPECT_GE(log->count("stay:Zone"), 3) << k.name;
    EXPECT_EQ(log->count("exit:Zone"), 1) << k.name;
    // Calling front() or back() on an empty vector is undefined, so an empty log ends the test
    // here.
    ASSERT_FALSE(log->events.empty());
    EXPECT_EQ(log->events.front(), "enter:Zone");
    EXPECT_EQ(log->events.back(), "exit:Zone");
  }
  // The zone is told of the collider's object, Part, and not of Mover, which holds the body.
  EXPECT_EQ(zoneLog->count("enter:Part"), 1) << k.name;
  EXPECT_EQ(zoneLog->count("exit:Part"), 1) << k.name;
  EXPECT_EQ(rootLog->count("hit:Zone"), 0) << "triggers never collide";
}

// GoogleTest allows no spaces in test names and needs them unique, so they come from the flags:
// DynamicBody, KinematicBody and KinematicTrigger.
INSTANTIATE_TEST_SUITE_P(Movers, TriggerPasses,
                         ::testing::Values(TriggerCase{"dynamic into static trigger", false, false},
                                           TriggerCase{"kinematic into static trigger", true, false},
                                           TriggerCase{"moving kinematic trigger", true, true}),
                         [](const auto& info) { return std::string(info.param.kinematic ? "Kinematic" : "Dynamic") +
                                                       (info.param.moverIsTrigger ? "Trigger" : "Body"); });

TEST_F(PhysicsTest, ASwitchedOffColliderSendsNoMoreEventsAndOnAgainEntersAfresh) {
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4});
  auto* zoneCollider = zone.getComponent<BoxCollider>();
  zoneCollider->setTrigger(true);
  GameObject& ball = box("Ball", {0, 0, 0}, {1, 1, 1});
  body(ball).setUseGravity(false);
  auto* log = ball.addComponent<ContactLog>();
  auto* zoneLog = zone.addComponent<ContactLog>();
  steps(3);
  ASSERT_EQ(log->count("enter:Zone"), 1);

  zoneCollider->setEnabled(false);
  // Clearing after the switch drops anything sent during setEnabled itself; what is checked is the
  // silence of the steps that follow.
  log->events.clear();
  zoneLog->events.clear();
  steps(5);
  EXPECT_TRUE(log->events.empty());
  EXPECT_TRUE(zoneLog->events.empty());

  zoneCollider->setEnabled(true);
  steps(2);
  EXPECT_EQ(log->count("enter:Zone"), 1);
  // Switching the mover's own collider off silences it as well.
  ball.getComponent<BoxCollider>()->setEnabled(false);
  log->events.clear();
  zoneLog->events.clear();
  steps(3);
  EXPECT_TRUE(log->events.empty());
  EXPECT_TRUE(zoneLog->events.empty());
}

TEST_F(PhysicsTest, StartRunsBeforeTheFirstContact) {
  GameObject& zone = box("Zone", {0, 0, 0}, {4, 4, 4});
  zone.getComponent<BoxCollider>()->setTrigger(true);
  GameObject& ball = box("Ball", {0, 0, 0}, {1, 1, 1});
  body(ball).setUseGravity(false);
  auto* probe = ball.addComponent<StartProbe>();
  steps(2);
  // Tells a missing contact from one that came too early, since startedBeforeContact is false in
  // both cases.
  EXPECT_TRUE(probe->contact);
  EXPECT_TRUE(probe->startedBeforeContact);
}

TEST_F(PhysicsTest, CollisionEnterAndExitCarryTheOtherSideAndAnUpwardNormal) {
  ground();
  GameObject& crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  body(crate, 5.0f);
  auto* log = crate.addComponent<ContactLog>();
  auto* groundLog = GameObject::find("Ground")->addComponent<ContactLog>();
  steps(60);
  // The crate falls 1.5 and then lies on the ground; resting there must not count as another
  // enter.
  EXPECT_EQ(log->count("hit:Ground"), 1);
  EXPECT_EQ(groundLog->count("hit:Crate"), 1);
  // Each side gets the normal that points towards itself: up for the crate, down for the ground.
  EXPECT_GT(log->lastNormal.y, 0.9f);
  EXPECT_LT(groundLog->lastNormal.y, -0.9f);
  EXPECT_GE(log->lastContacts, 1u);
  crate.transform().setPosition({0, 5, 0});
  steps(2);
  EXPECT_EQ(log->count("left:Ground"), 1);
  EXPECT_EQ(groundLog->count("left:Crate"), 1);
}

TEST_F(PhysicsTest, LayerMatrixLetsIgnoredLayersPassThrough) {
  GameObject& g = ground();
  g.layer = 9;
  GameObject& crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  crate.layer = 8;
  body(crate);
  Physics::ignoreLayerCollision(8, 9);
  // Asked with the layers swapped, because the setting belongs to the pair and not to an order.
  EXPECT_TRUE(Physics::getIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics::getIgnoreLayerCollision(8, 8));
  steps(60);
  EXPECT_LT(crate.transform().position().y, -1.0f);
  // Collisions again: a new crate rests on the ground.
  Physics::ignoreLayerCollision(8, 9, false);
  GameObject& second = box("Second", {5, 2, 0}, {1, 1, 1});
  second.layer = 8;
  body(second);
  steps(100);
  EXPECT_NEAR(second.transform().position().y, 0.5f, 0.05f);
  LogCapture log;
  Physics::ignoreLayerCollision(40, 1);
  EXPECT_TRUE(log.contains("layers run from 0 to 31"));
}

}  // namespace physics_test

namespace physics_test {

// Bodies on a layer that ignores itself are kept apart from each other in the broadphase but must
// still meet everything else: the ground, bodies of other layers, rays and overlap queries.
TEST_F(PhysicsTest, ASelfIgnoringLayerStillMeetsEverythingElse) {
  Physics::ignoreLayerCollision(8, 8);
  Physics::ignoreLayerCollision(9, 9);
  ground();
  std::vector<GameObject*> pile;
  for (int i = 0; i < 5; ++i) {
    // Shots start 0.6 apart with edges of 0.5, so none touch until they fall.
    GameObject& p = box("Shot", {0, 1.0f + 0.6f * static_cast<float>(i), 0}, {0.5f, 0.5f, 0.5f});
    p.layer = 8;
    body(p);
    pile.push_back(&p);
  }
  GameObject& other = box("Other", {3, 3, 0}, {0.5f, 0.5f, 0.5f});
  other.layer = 9;
  body(other);
  // Its top is at 0.5, so Other, with a half height of 0.25, comes to rest at 0.75.
  GameObject& under = box("Under", {3, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
  under.layer = 8;
  body(under);
  steps(150);
  for (GameObject* p : pile) EXPECT_NEAR(p->transform().position().y, 0.25f, 0.05f) << "they sink into each other, not the ground";
  EXPECT_NEAR(other.transform().position().y, 0.75f, 0.05f) << "layer 9 lands on the layer-8 box";
  auto hit = Physics::raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->gameObject->name, "Shot");
  EXPECT_EQ(Physics::overlapSphere({0, 0.25f, 0}, 0.3f).size(), 6u);  // five shots and the ground

  // A body moved in among them afterwards finds them too.
  GameObject& sweeper = box("Sweeper", {0, 10, 5}, {1, 1, 1});
  sweeper.getComponent<BoxCollider>()->setTrigger(true);
  body(sweeper).setKinematic(true);
  auto* log = sweeper.addComponent<ContactLog>();
  // These steps run with the sweeper far from the pile, so the contacts below come from its move.
  steps(2);
  sweeper.transform().setPosition({0, 0.5f, 0});
  steps(2);

  EXPECT_EQ(log->count("enter:Shot"), 5);
}

}  // namespace physics_test
