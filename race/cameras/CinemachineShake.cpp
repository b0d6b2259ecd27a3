/*
 * Runs one shake at a time: ShakeCamera sets the noise amplitude and the timers, and onFrame
 * lowers the amplitude as time runs out. Instance refers to the component that woke last, and a
 * new shake replaces the running one, even a stronger one.
 */
#include "race/cameras/CinemachineShake.h"

#include "engine/core/Time.h"
#include "engine/rig/VirtualCamera.h"

using namespace engine;

Ref<CinemachineShake> CinemachineShake::Instance;

void CinemachineShake::onWake() {
  Instance = Ref<CinemachineShake>(this);
  cam_ = Ref<VirtualCamera>(gameObject().getComponent<VirtualCamera>());
}

void CinemachineShake::ShakeCamera(float intensity, float time) {
  if (!cam_ || !cam_->noise) return;
  startingIntensity = intensity;
  cam_->noise->amplitudeGain = intensity;
  shakeTimerTotal = time;
  shakeTimer = time;
}

void CinemachineShake::onFrame() {
  if (shakeTimer <= 0.0f || !cam_ || !cam_->noise) return;
  shakeTimer -= Time::deltaTime();
  // With 0.1 s left of 0.4 s the fade is 0.75, so intensity 6 gives 1.5. The clamp makes the last
  // frame end at exactly 0.
  float fade = shakeTimerTotal > 0.0f ? clamp01(1.0f - shakeTimer / shakeTimerTotal) : 1.0f;
  cam_->noise->amplitudeGain = startingIntensity * (1.0f - fade);
}
