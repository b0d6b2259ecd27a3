#pragma once
// A wheel's dust: puffs only while the tyre rolls on the ground, none from a standing or airborne
// truck, the full cloud from a brisk speed up.
#include "engine/core/Behaviour.h"

namespace content::trucks {

class WheelDust : public engine::Behaviour {
 public:
  float fullRate = 18.0f;  // puffs a second at fullSpeed and faster
  float fullSpeed = 8.0f;  // m/s over the ground

  // Sets the dust's emission from its wheel (the parent's WheelController); the engine does it each frame.
  void follow();
  void onFrame() override { follow(); }
};

}  // namespace content::trucks
