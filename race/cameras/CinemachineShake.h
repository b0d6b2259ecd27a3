#pragma once
// The shake service: shakes one virtual camera through its noise amplitude and fades it out.
#include "engine/core/Engine.h"

namespace engine {
class VirtualCamera;
}

class CinemachineShake : public engine::Behaviour {
 public:
  static engine::Ref<CinemachineShake> Instance;

  void onWake() override;
  void onFrame() override;
  void ShakeCamera(float intensity, float time);

 private:
  engine::Ref<engine::VirtualCamera> cam_;
  float shakeTimer = 0.0f;
  float shakeTimerTotal = 0.0f;
  float startingIntensity = 0.0f;
};
