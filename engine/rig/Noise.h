#pragma once
// Camera shake: smooth pseudo-random wobble of position and rotation, scaled by the amplitude gain
// (0 is still) and sped up by the frequency gain.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Smooth 1-D gradient noise in about -1..1, 0 at every whole number; `seed` picks an independent curve.
float gradientNoise(float x, std::uint32_t seed);

struct NoiseProfile {
  Vec3 positionAmplitude{0.05f, 0.05f, 0.0f};  // metres at gain 1
  Vec3 rotationAmplitude{1.0f, 1.0f, 0.5f};    // degrees about x, y and z at gain 1
  float frequency = 2.0f;                       // wobbles per second at gain 1
};

struct CameraNoise {
  float amplitudeGain = 1.0f;
  float frequencyGain = 1.0f;
  NoiseProfile profile;

  // Moves the noise clock on by dt and answers the offsets for that moment.
  void advance(float dt);
  Vec3 positionOffset() const;  // in the camera's own axes
  Quat rotationOffset() const;

 private:
  float phase_ = 0.0f;
};

}  // namespace engine
