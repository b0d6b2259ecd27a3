/*
 * Works out how long a clip runs: a set length wins, even over later keys; otherwise the latest
 * key or event decides, and with neither it lasts 0 seconds.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::duration() const {
  if (length >= 0.0f) return length;
  float end = 0.0f;
  for (const auto& t : vectors) end = std::max(end, t.curve.endTime());
  for (const auto& t : floats) end = std::max(end, t.curve.endTime());
  for (const auto& t : colors) end = std::max(end, t.curve.endTime());
  for (const auto& t : alphas) end = std::max(end, t.curve.endTime());
  for (const auto& t : activations) end = std::max(end, t.active.endTime());
  for (const auto& e : events) end = std::max(end, e.time);
  return end;
}

}  // namespace engine
