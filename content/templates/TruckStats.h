#pragma once
// The truck screen's four stat bars from a truck's own figures, by one mapping for every truck, so
// that a faster, stronger, grippier or harder-braking truck shows the fuller bar.
#include "content/templates/Trucks.h"
#include "frontend/PlayerChoose.h"

namespace content::trucks {

struct Figures {
  float topSpeed;       // m/s, where the engine's power meets air drag and rolling resistance
  float powerToWeight;  // kW per tonne
  float cornering;      // grip times the steering rate
  float braking;        // m/s^2 at full brake
};

Figures figuresOf(const TruckLook& look);
PlayerChoose::StatsAmount statsOf(const TruckLook& look);

}  // namespace content::trucks
