#pragma once
// A small physics world for the AI tests: one physics step per frame, a flat ground, and helpers to
// place boxes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace ai_test {

using namespace engine;

class AiWorld : public ::testing::Test {
 protected:
  AiWorld() : world(0.02) {
    world.engine().addModule(std::make_unique<PhysicsWorld>());
    Log::setEcho(false);
    world.load([] {});
  }
  ~AiWorld() override { Log::setEcho(true); }

  GameObject& box(const std::string& name, Vec3 pos, Vec3 size, Transform* parent = nullptr, const Quat& rot = kIdentity) {
    GameObject& o = createObject(name, parent);
    o.transform().setPosition(pos);
    o.transform().setRotation(rot);
    o.addComponent<BoxCollider>()->setSize(size);
    return o;
  }
  GameObject& ground(float half = 400.0f) {
    GameObject& g = box("Ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half});
    g.getComponent<BoxCollider>()->walkable = true;
    return g;
  }

  TestWorld world;
};

}  // namespace ai_test
