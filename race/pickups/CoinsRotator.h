#pragma once
// A spinning coin on the track: the player's truck picks it up.
#include "engine/core/Engine.h"

class CoinsRotator : public engine::Behaviour {
 public:
  engine::Template PickUpEffect;
  float timeSpeed = 200.0f;

  void onPhysicsStep() override;
  void onTriggerEnter(engine::Collider& other) override;

 private:
  bool picked_ = false;
  bool warned_ = false;  // a truck with several colliders must not pick one coin twice
};
