/*
 * Gives the physics tests a common base class and a recorder for callbacks. The constructor adds
 * the physics module and loads a scene that creates nothing; a test then fills it through box(),
 * ground() and body(), advances it with steps() and reads positions or a ContactLog.
 */
#pragma once
// A test world with physics, stepping exactly one physics step per frame, and small scene helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

class PhysicsTest : public ::testing::Test {
 protected:
  // A step lasts 0.02 s, so steps(50) simulates one second.
  PhysicsTest() : world(0.02) {
    physics = &world.engine().addModule(std::make_unique<PhysicsWorld>());
    Log::setEcho(false);
    world.load([] {});
  }
  // The echo switch outlives the fixture, so it is turned back on for whatever runs next.
  ~PhysicsTest() override { Log::setEcho(true); }

  void steps(int n) { world.step(n); }

  GameObject& box(const std::string& name, Vec3 pos, Vec3 size, Transform* parent = nullptr) {
    GameObject& o = createObject(name, parent);
    o.transform().setPosition(pos);
    o.addComponent<BoxCollider>()->setSize(size);
    return o;
  }
  // The top face lies at y = 0, so a box of height 1 rests with its centre at 0.5.
  GameObject& ground() { return box("Ground", {0, -0.5f, 0}, {100, 1, 100}); }
  Rigidbody& body(GameObject& o, float mass = 1.0f) {
    auto* rb = o.addComponent<Rigidbody>();
    rb->setMass(mass);
    return *rb;
  }

  TestWorld world;
  PhysicsWorld* physics = nullptr;
};

// Records every contact moment it hears, as "kind:other".
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> events;
  int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
  void onTriggerEnter(Collider& c) override { events.push_back("enter:" + c.gameObject().name); }
  void onTriggerStay(Collider& c) override { events.push_back("stay:" + c.gameObject().name); }
  void onTriggerExit(Collider& c) override { events.push_back("exit:" + c.gameObject().name); }
  void onCollisionEnter(Collision& c) override {
    events.push_back("hit:" + c.gameObject->name);
    // Keeps the latest enter only; an exit leaves both values as they were.
    lastNormal = c.normal;
    lastContacts = c.contacts.size();
  }
  void onCollisionExit(Collision& c) override { events.push_back("left:" + c.gameObject->name); }
  Vec3 lastNormal{0.0f};
  std::size_t lastContacts = 0;
};

}  // namespace physics_test
