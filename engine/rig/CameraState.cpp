/*
 * Combines two camera poses field by field; dutch stays apart in the lens until finalRotation
 * multiplies it in.
 */
#include "engine/rig/CameraState.h"

#include <glm/glm.hpp>

namespace engine {

Quat CameraState::finalRotation() const { return rotation * angleAxis(lens.dutch, {0, 0, 1}); }

CameraState blend(const CameraState& a, const CameraState& b, float weight) {
  // Clamped, so a weight of 1.2 gives b itself, not a pose extrapolated beyond it.
  const float w = clamp01(weight);
  CameraState s;
  s.position = glm::mix(a.position, b.position, w);
  s.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, w));
  s.lens.fieldOfView = glm::mix(a.lens.fieldOfView, b.lens.fieldOfView, w);
  s.lens.nearClipPlane = glm::mix(a.lens.nearClipPlane, b.lens.nearClipPlane, w);
  s.lens.farClipPlane = glm::mix(a.lens.farClipPlane, b.lens.farClipPlane, w);
  s.lens.dutch = glm::mix(a.lens.dutch, b.lens.dutch, w);
  return s;
}

}  // namespace engine
