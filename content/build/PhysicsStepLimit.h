#pragma once
// Holds the physics steps of each frame to a scene's own limit while its object is live, and puts
// the engine's limit back when it goes.
#include "engine/core/Engine.h"

namespace content {

class PhysicsStepLimit : public engine::Behaviour {
 public:
  float maximumPhysicsDeltaTime = 0.02f;  // one step a frame
  void onEnable() override;
  void onDisable() override;

 private:
  float previous_ = 0.0f;
};

}  // namespace content
