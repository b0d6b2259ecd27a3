#pragma once
// A flat plane with a truck on it, one physics step per frame, and the player's controls available.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/EngineSound.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleInput.h"
#include "engine/vehicle/VehicleSetup.h"
#include "engine/vehicle/WheelController.h"

namespace vehicle_test {

using namespace engine;

class VehicleTest : public ::testing::Test {
 protected:
  VehicleTest() : world(0.02) {
    world.engine().addModule(std::make_unique<PhysicsWorld>());
    world.engine().addModule(std::make_unique<InputSystem>());
    Log::setEcho(false);
    world.load([] {
      // A flat square of two triangles, 4 km across.
      GameObject& g = createObject("Ground");
      const float h = 2000.0f;
      g.addComponent<MeshCollider>()->setMesh({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}}, {0, 1, 2, 0, 2, 3});
    });
  }
  ~VehicleTest() override { Log::setEcho(true); }

  VehicleController& truck(const TruckSpec& spec = {}, Vec3 at = {0, 0, 0}) {
    GameObject& root = createObject("Truck");
    root.transform().setPosition(at);
    VehicleController* c = VehicleSetup::addTruck(root, spec);
    world.step(1);
    return *c;
  }
  // Drives with code-written inputs for `seconds`.
  void drive(VehicleController& c, float throttle, float brakes, float seconds, float steering = 0.0f) {
    c.input()->setAutoInput(false);
    c.input()->setThrottle(throttle);
    c.input()->setBrakes(brakes);
    c.input()->setSteering(steering);
    world.run(seconds);
  }

  TestWorld world;
};

}  // namespace vehicle_test
