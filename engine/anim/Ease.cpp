/*
 * Turns progress into eased progress. Only the ease-in shapes are written out: the out forms are
 * the same shape turned half a circle, and the in-out forms join a half-size copy of each, so
 * every shape must run from 0 to 1.
 */
#include "engine/anim/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
// inOutOf halves the dip, so a larger constant makes up for it: the full dip is about 0.2, leaving
// about 0.1, the same as InBack.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 2.0f * kPi / 3.0f;
constexpr float kElasticInOutPeriod = 2.0f * kPi / 4.5f;

float outOf(float (*in)(float), float t) { return 1.0f - in(1.0f - t); }
// For inQuad, 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5.
float inOutOf(float (*in)(float), float t) {
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

float inSine(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
float inQuad(float t) { return t * t; }
float inCubic(float t) { return t * t * t; }
float inBack(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }
float inBackInOut(float t) { return t * t * ((kBackInOut + 1.0f) * t - kBackInOut); }
float inElastic(float t) {
  // At 0 the formula would give about -0.0005, so the ends are returned directly.
  if (t <= 0.0f || t >= 1.0f) return t;
  return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticPeriod);
}
float inElasticInOut(float t) {
  if (t <= 0.0f || t >= 1.0f) return t;
  return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 11.125f) * kElasticInOutPeriod);
}
}  // namespace

float evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // NaN lands here too
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return inSine(t);
    case Ease::OutSine: return outOf(inSine, t);
    case Ease::InOutSine: return inOutOf(inSine, t);
    case Ease::InQuad: return inQuad(t);
    case Ease::OutQuad: return outOf(inQuad, t);
    case Ease::InOutQuad: return inOutOf(inQuad, t);
    case Ease::InCubic: return inCubic(t);
    case Ease::OutCubic: return outOf(inCubic, t);
    case Ease::InOutCubic: return inOutOf(inCubic, t);
    case Ease::InBack: return inBack(t);
    case Ease::OutBack: return outOf(inBack, t);
    case Ease::InOutBack: return inOutOf(inBackInOut, t);
    case Ease::InElastic: return inElastic(t);
    case Ease::OutElastic: return outOf(inElastic, t);
    case Ease::InOutElastic: return inOutOf(inElasticInOut, t);
  }
  // A value outside the enum is treated as linear.
  return t;
}

}  // namespace engine
