#pragma once
// A switch for a tyre-smoke particle system on the same object.
#include "engine/core/Engine.h"

namespace engine {
class ParticleSystem;
}

class TireSmoke : public engine::Behaviour {
 public:
  void onWake() override;
  void playSmoke();
  void stopSmoke();

 private:
  engine::Ref<engine::ParticleSystem> smoke_;
};
