#pragma once
// A place before which the driver slows down: it brakes fully within `distance` while faster than
// `targetSpeed`.
#include "engine/core/Behaviour.h"

class NWH_AIBrakeZone : public engine::Behaviour {
 public:
  float targetSpeed = 50.0f;  // derived on start from `speed`
  float speed = 50.0f;        // as set on the track: five times the target speed it gives
  float distance = 30.0f;

  void onStart() override;
};
