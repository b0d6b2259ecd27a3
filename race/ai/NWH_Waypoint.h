#pragma once
// One waypoint of a track: the driver aims for it and counts it as passed inside its radius.
#include "engine/core/Behaviour.h"

class NWH_Waypoint : public engine::Behaviour {
 public:
  float targetSpeed = 100.0f;  // approach speed
  float radius = 30.0f;        // passing radius; also scales the approach zone
};
