/*
 * Computes the easing weight of a camera blend and chooses which blend applies to a pair of
 * cameras.
 */
#include "engine/rig/CameraBlend.h"

#include "engine/core/Math.h"

namespace engine {

// Halfway through, EaseIn gives 0.25, EaseInOut 0.5 and EaseOut 0.75.
float BlendDefinition::weight(float t) const {
  t = clamp01(t);
  switch (style) {
    case BlendStyle::Cut: return 1.0f;
    case BlendStyle::EaseInOut: return t * t * (3.0f - 2.0f * t);
    case BlendStyle::EaseIn: return t * t;
    case BlendStyle::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
    case BlendStyle::Linear: return t;
  }
  return t;
}

BlendDefinition findBlend(const std::vector<CustomBlend>& custom, std::string_view from, std::string_view to,
                          const BlendDefinition& fallback) {
  const CustomBlend* anyMatch = nullptr;
  for (const auto& c : custom) {
    const bool fromExact = c.from == from, toExact = c.to == to;
    if (fromExact && toExact) return c.blend;
    const bool fromAny = c.from == CustomBlend::kAnyCamera, toAny = c.to == CustomBlend::kAnyCamera;
    // Only the first wildcard match is kept, and the search goes on because a later exact pair
    // still wins.
    if (!anyMatch && ((fromExact || fromAny) && (toExact || toAny))) anyMatch = &c;
  }
  return anyMatch ? anyMatch->blend : fallback;
}

}  // namespace engine
