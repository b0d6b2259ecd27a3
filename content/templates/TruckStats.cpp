#include "content/templates/TruckStats.h"

#include <algorithm>

#include "engine/vehicle/VehicleController.h"

namespace content::trucks {
namespace {
// A figure within the range the garage's trucks span fills 15 % to 100 % of its bar.
float bar(float value, float lowest, float highest) {
  return std::clamp(0.15f + 0.85f * (value - lowest) / (highest - lowest), 0.0f, 1.0f);
}
}  // namespace

Figures figuresOf(const TruckLook& look) {
  const engine::VehicleController defaults;
  const float power = look.maxPower * 1000.0f, rolling = defaults.rollingResistance * look.mass * 9.81f;
  // Power = drag v^3 + rolling v, solved by halving.
  float lo = 0.0f, hi = 200.0f;
  for (int i = 0; i < 60; ++i) {
    const float v = 0.5f * (lo + hi);
    (defaults.airDrag * v * v * v + rolling * v < power ? lo : hi) = v;
  }
  return {lo, look.maxPower / (look.mass / 1000.0f), look.grip * look.steerRate, look.brakeForce / look.mass};
}

PlayerChoose::StatsAmount statsOf(const TruckLook& look) {
  const Figures f = figuresOf(look);
  return {bar(f.topSpeed, 24.0f, 36.0f), bar(f.powerToWeight, 25.0f, 55.0f), bar(f.cornering, 140.0f, 225.0f),
          bar(f.braking, 6.5f, 10.5f)};
}

}  // namespace content::trucks
