#pragma once
#include <cmath>

namespace engine {

// Share of the remaining distance to cover in a step of dt so that `seconds` leaves 1% of it
// (0 seconds: all of it at once).
inline float dampFactor(float seconds, float dt) {
  if (!(seconds > 0.0f)) return 1.0f;
  if (!(dt > 0.0f)) return 0.0f;
  return 1.0f - std::exp(-4.6052f * dt / seconds);
}

}  // namespace engine
