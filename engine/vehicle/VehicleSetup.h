#pragma once
// Builds the standard four-wheel truck on a root object: body, chassis collider, wheels, controller,
// input handler and engine sound. Templates and tests share it.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/vehicle/VehicleInput.h"

namespace engine {

class VehicleController;

struct TruckSpec {
  float mass = 2000.0f;                   // kg
  Vec3 bodySize{2.2f, 1.0f, 4.4f};        // chassis box
  Vec3 bodyCentre{0.0f, 1.1f, 0.0f};      // chassis box centre, local to the root
  Vec3 centreOfMass{0.0f, 0.35f, 0.1f};   // low, so it does not tip in turns
  float wheelRadius = 0.55f;
  float trackWidth = 2.1f;                // between left and right wheels
  float wheelBase = 3.1f;                 // between front and rear wheels
  float mountHeight = 0.95f;              // suspension tops above the root
  float suspensionLength = 0.45f;
  float spring = 45000.0f;
  float damper = 4800.0f;
  float grip = 1.3f;
  float maxPower = 60.0f;                 // kW
  float maxSteerAngle = 32.0f;
  float steerRateLimit = 120.0f;
  VehicleInputSource input = VehicleInputSource::Player;
  bool engineSound = true;
};

namespace VehicleSetup {
// Adds the truck's parts to `root` (which should sit with its wheels' bottoms at ground level).
VehicleController* addTruck(GameObject& root, const TruckSpec& spec = {});
}  // namespace VehicleSetup

}  // namespace engine
