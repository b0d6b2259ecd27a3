#pragma once
// A trigger zone that gives the opponent more top speed and engine power for a while, once.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class VehicleController;
}
class NWH_AICarController;

class NWH_SpeedBoost : public engine::Behaviour {
 public:
  static constexpr float kSpeedEditorBoost = 100.0f;
  static constexpr float kPowerBoost = 10000.0f;

  float speedBoostDurationInSec = 0.0f;
  engine::Ref<NWH_AICarController> aiScript;

  void onTriggerEnter(engine::Collider& other) override;
  bool spent() const { return isTriggerDone; }

 private:
  engine::Routine ResetSpeedBoost();

  bool isTriggerDone = false;
  engine::Ref<engine::VehicleController> aiController;
};
