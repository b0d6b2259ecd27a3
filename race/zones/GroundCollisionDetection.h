#pragma once
// On the player's truck: touching sand after a fall gives a haptic pulse and a camera shake by the
// downward speed, and after a ramp jump the landing effect.
#include "engine/core/Engine.h"

namespace engine {
class Rigidbody;
}

class GroundCollisionDetection : public engine::Behaviour {
 public:
  engine::Ref<engine::Rigidbody> rb;

  void onTriggerEnter(engine::Collider& other) override;
};
