#pragma once
// A flat test track with navigation and an opponent truck with the AI driver, watched as the game
// sees it: the truck's input, pose and speed, and the driver's public fields.
#include <vector>

#include "AiWorld.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleInput.h"
#include "engine/vehicle/VehicleSetup.h"
#include "race/ai/AiDriverSetup.h"
#include "race/ai/NWH_AICarController.h"
#include "race/ai/NWH_AIBrakeZonesContainer.h"
#include "race/ai/TrackAiBuilder.h"

namespace ai_test {

class DriverWorld : public AiWorld {
 protected:
  DriverWorld() { world.engine().addModule(std::make_unique<NavSystem>()); }

  // Builds the scene: ground, the track's AI data, the opponent at `start` facing +z, and whatever
  // `extra` adds. The opponent is held idle as the race manager holds it.
  void build(const ai::TrackAiLayout& layout, ai::AiDriverSettings settings = {}, Vec3 start = {0, 0, 0},
             const std::function<void()>& extra = {}, bool withTrack = true) {
    world.load([&] {
      ground(150.0f);
      if (withTrack) track = ai::buildTrackAi(layout);
      GameObject& root = createObject("Opponent");
      root.transform().setPosition(start);
      TruckSpec spec;
      spec.input = VehicleInputSource::None;
      spec.engineSound = false;
      vehicle = VehicleSetup::addTruck(root, spec);
      driver = ai::addAiDriver(root, settings);
      if (extra) extra();
    });
    input()->setAutoInput(true);
    vehicle->rigidbody()->setKinematic(true);
  }
  // The race start: free the body, hand the input to the driver, start the engine.
  void release() {
    vehicle->rigidbody()->setKinematic(false);
    input()->setAutoInput(false);
    vehicle->startEngine();
  }

  VehicleInput* input() const { return vehicle->input(); }
  Transform& truck() const { return vehicle->transform(); }
  void setSpeed(float forward) { vehicle->rigidbody()->setVelocity(truck().forward() * forward); }
  // Runs `steps` physics steps with the truck held at `forward` speed as each begins, as a wall or a
  // push would hold it: the driver reads that speed whatever its own input did in the step before.
  void holdSpeed(float forward, int steps) {
    for (int i = 0; i < steps; ++i) {
      setSpeed(forward);
      world.step();
    }
  }
  // Runs until the driver's once-a-second scan has found a target; false if none within 1.5 s.
  bool awaitTarget() {
    return world.runUntil([&] { return static_cast<bool>(driver->targetChase); }, 1.5);
  }

  // A straight line of waypoints along +z.
  static ai::TrackAiLayout straight(int count, float spacing, float radius = 6.0f) {
    ai::TrackAiLayout layout;
    for (int i = 1; i <= count; ++i) layout.centreLine.push_back({{0, 0, spacing * i}, 100.0f, radius});
    return layout;
  }

  VehicleController* vehicle = nullptr;
  NWH_AICarController* driver = nullptr;
  ai::TrackAiObjects track;
};

}  // namespace ai_test
