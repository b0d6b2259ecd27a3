/*
 * Assembles a drivable truck from a TruckSpec: body and chassis box first, then four named wheel
 * children, then the controller, input and optional sound. The controller later finds these parts
 * by type and by wheel name.
 */
#include "engine/vehicle/VehicleSetup.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/EngineSound.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelController.h"

namespace engine::VehicleSetup {

VehicleController* addTruck(GameObject& root, const TruckSpec& spec) {
  auto* rb = root.addComponent<Rigidbody>();
  rb->setMass(spec.mass);
  rb->setAngularDrag(0.5f);
  rb->setCentreOfMass(spec.centreOfMass);
  auto* chassis = root.addComponent<BoxCollider>();
  chassis->setSize(spec.bodySize);
  chassis->setCentre(spec.bodyCentre);

  const float x = spec.trackWidth * 0.5f, z = spec.wheelBase * 0.5f;
  // Listed in the order of kWheelNames, front left first; another order would put steering on the
  // wrong wheels.
  const Vec3 mounts[4] = {{-x, spec.mountHeight, z}, {x, spec.mountHeight, z}, {-x, spec.mountHeight, -z},
                          {x, spec.mountHeight, -z}};
  for (int i = 0; i < 4; ++i) {
    GameObject& w = createObject(VehicleController::kWheelNames[i], &root.transform());
    w.layer = root.layer;
    // With the defaults the ray reaches 0.45 + 0.55 = 1.0 m from a mount 0.95 m up, so a root at
    // ground level starts with 0.05 m of squeeze.
    w.transform().setLocalPosition(mounts[i]);
    auto* wheel = w.addComponent<WheelController>();
    wheel->radius = spec.wheelRadius;
    wheel->suspensionLength = spec.suspensionLength;
    wheel->spring = spec.spring;
    wheel->damper = spec.damper;
    wheel->grip = spec.grip;
  }

  auto* controller = root.addComponent<VehicleController>();
  controller->setMaxPower(spec.maxPower);
  controller->maxSteerAngle = spec.maxSteerAngle;
  controller->setSteerRateLimit(spec.steerRateLimit);
  root.addComponent<VehicleInput>(spec.input);
  if (spec.engineSound) {
    // Added before EngineSound, which looks for its AudioSource only in onWake.
    auto* source = root.addComponent<AudioSource>(EngineSound::makeDefaultClip());
    source->setLoop(true);
    // EngineSound starts playback itself once the engine runs.
    source->setPlayOnAwake(false);
    root.addComponent<EngineSound>();
  }
  return controller;
}

}  // namespace engine::VehicleSetup
