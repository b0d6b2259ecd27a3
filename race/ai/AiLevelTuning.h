#pragma once
// How hard the opponent drives one level: set by the level's scene on the object of its waypoints
// container, and taken by the driver on wake in place of its truck template's values. A value that
// is not a positive number keeps the template's.
#include "engine/core/Behaviour.h"

class NWH_AICarController;

namespace ai {
struct OpponentTuning {
  float maximumSpeedEditor = 100.0f;  // five times the speed limit, as on the driver
  float raycastLength = 20.0f;
  float sideRaycastLength = 6.0f;
};
}  // namespace ai

class AiLevelTuning : public engine::Behaviour {
 public:
  ai::OpponentTuning values;

  void applyTo(NWH_AICarController& driver) const;
};
