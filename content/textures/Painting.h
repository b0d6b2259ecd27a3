#pragma once
// The painter's kit behind the generated surfaces: a texture painted texel by texel when first used,
// and the small shaping functions the painters share.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>

#include "content/textures/Noise.h"
#include "engine/core/Math.h"

namespace engine {
class Texture;
}

namespace content::textures::painting {

inline constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

inline engine::Vec3 mix(engine::Vec3 a, engine::Vec3 b, float t) { return a + (b - a) * t; }
inline float smoothstep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
inline float fract(float x) { return x - std::floor(x); }
// Distance from x to the nearest whole multiple of `step`, as a fraction of the step.
inline float toLine(float x, float step) { return std::abs(fract(x / step + 0.5f) - 0.5f); }
// Per-texel grain: a wrapping hash of the texel, -1..1.
inline float grain(int x, int y, int size, std::uint32_t seed) {
  return noise::hash(x & (size - 1), y & (size - 1), seed) * 2.0f - 1.0f;
}
inline engine::Vec4 opaque(engine::Vec3 c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f), 1.0f};
}

// A mipmapped texture painted texel by texel when first used; `texel` gets the texel, its tile
// coordinates 0..1 and answers RGBA.
std::shared_ptr<engine::Texture> paint(int size, bool repeat,
                                       std::function<engine::Vec4(int, int, float, float)> texel);

}  // namespace content::textures::painting
