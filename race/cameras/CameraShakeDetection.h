#pragma once
// On the player's truck: shakes the camera when the truck runs into sand or a boundary.
#include "engine/core/Engine.h"

class CameraShakeDetection : public engine::Behaviour {
 public:
  void onTriggerEnter(engine::Collider& other) override;
};
