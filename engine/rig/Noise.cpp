#include "engine/rig/Noise.h"

#include <cmath>

namespace engine {

namespace {
// Integer hash (lowbias32) turned into a gradient in -1..1.
float gradientAt(std::int32_t i, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B9u ^ seed * 0x85EBCA6Bu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return static_cast<float>(h) / 2147483647.5f - 1.0f;
}

float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// A large phase stays precise by wrapping well inside float range.
constexpr float kWrap = 4096.0f;

// Two octaves, each channel on its own curve and shifted so that not all channels rest at once.
float channel(float phase, std::uint32_t k) {
  const float x = phase + 0.37f * static_cast<float>(k);
  return (gradientNoise(x, k) + 0.5f * gradientNoise(2.13f * x, k + 101u)) / 1.5f;
}
}  // namespace

float gradientNoise(float x, std::uint32_t seed) {
  if (!std::isfinite(x)) return 0.0f;
  const float fl = std::floor(x);
  const float f = x - fl;
  const auto i = static_cast<std::int32_t>(fl);
  const float a = gradientAt(i, seed) * f;
  const float b = gradientAt(i + 1, seed) * (f - 1.0f);
  return 2.0f * (a + (b - a) * fade(f));
}

void CameraNoise::advance(float dt) {
  if (!std::isfinite(dt) || !std::isfinite(frequencyGain) || !std::isfinite(profile.frequency)) return;
  phase_ = std::fmod(phase_ + dt * frequencyGain * profile.frequency, kWrap);
}

Vec3 CameraNoise::positionOffset() const {
  if (!std::isfinite(amplitudeGain)) return Vec3(0.0f);
  Vec3 n{channel(phase_, 1), channel(phase_, 2), channel(phase_, 3)};
  return n * profile.positionAmplitude * amplitudeGain;
}

Quat CameraNoise::rotationOffset() const {
  if (!std::isfinite(amplitudeGain)) return kIdentity;
  Vec3 n{channel(phase_, 4), channel(phase_, 5), channel(phase_, 6)};
  return euler(n * profile.rotationAmplitude * amplitudeGain);
}

}  // namespace engine
