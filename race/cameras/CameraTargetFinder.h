#pragma once
// On each race camera: gives the camera its target and eases its field of view with the throttle.
#include "engine/core/Engine.h"

namespace engine {
class VirtualCamera;
}

class CameraTargetFinder : public engine::Behaviour {
 public:
  engine::Ref<engine::VirtualCamera> MainVCam;
  float minFOV = 40.0f;
  float maxFOV = 60.0f;
  float lerpTime = 0.7f;

  void SetCameraReferences(engine::Transform* target);
  void onPhysicsStep() override;

  // One easing step of the field of view.
  static float easeFieldOfView(float fov, float throttle, float minFov, float maxFov, float rate, float dt);

 private:
  bool warned_ = false;
};
