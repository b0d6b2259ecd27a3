#pragma once
// What a virtual camera asks the rendering camera to show, and the blend between two such poses.
#include "engine/core/Math.h"

namespace engine {

struct Lens {
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float dutch = 0.0f;  // roll about the view direction, degrees
};

struct CameraState {
  Vec3 position{0.0f};
  Quat rotation = kIdentity;  // without dutch
  Lens lens;

  // The rotation the rendering camera takes: dutch rolls about its own forward axis.
  Quat finalRotation() const;
};

// Weight 0 gives a, 1 gives b; rotations take the short way round.
CameraState blend(const CameraState& a, const CameraState& b, float weight);

}  // namespace engine
