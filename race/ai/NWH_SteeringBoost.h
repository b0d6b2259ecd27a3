#pragma once
// A pair of trigger zones: the opponent's first contact raises its steering rate, the next one takes
// it back. The state is shared by every zone and lasts for the whole run of the application.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class VehicleController;
}

class NWH_SteeringBoost : public engine::Behaviour {
 public:
  static constexpr float kSteerRateBoost = 20.0f;  // degrees per second

  static bool steeringBoostStart;
  static bool isTriggerDone;
  static engine::Ref<engine::VehicleController> aiController;

  void onTriggerEnter(engine::Collider& other) override;
};
