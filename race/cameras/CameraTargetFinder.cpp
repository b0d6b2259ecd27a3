/*
 * Gives a virtual camera its target and, on each physics step, moves its field of view towards a
 * goal set by the throttle. The lens holds the only state: each step starts from the value the
 * last one wrote.
 */
#include "race/cameras/CameraTargetFinder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleInput.h"
#include "race/GameManager.h"

using namespace engine;

void CameraTargetFinder::SetCameraReferences(Transform* target) {
  if (!MainVCam) return;
  Ref<Transform> t = target ? Ref<Transform>(target) : Ref<Transform>();
  MainVCam->follow = t;
  MainVCam->lookAt = t;
}

float CameraTargetFinder::easeFieldOfView(float fov, float throttle, float minFov, float maxFov, float rate, float dt) {
  for (float v : {fov, throttle, minFov, maxFov, rate, dt})
    if (!isFinite(v)) return fov;
  // std::clamp is undefined when the lower limit exceeds the upper one.
  if (minFov > maxFov) std::swap(minFov, maxFov);
  float from = std::clamp(fov, minFov, maxFov);
  // The goal scales with the current value, so throttle 0.2 holds it, more widens it and less
  // narrows it. From 40 with limits 40 and 60, throttle 0.25 aims at 50, and 0.3 or more at 60.
  float to = std::clamp(fov * throttle * 5.0f, minFov, maxFov);
  // Capped at 1 so that a long step lands on the goal and not beyond it.
  float t = clamp01(rate * dt);
  return from + (to - from) * t;
}

void CameraTargetFinder::onPhysicsStep() {
  if (!MainVCam || !GameManager::instance) return;
  auto& pc = GameManager::instance->playerControl;
  if (!pc || !pc->input()) return;
  if (!isFinite(minFOV) || !isFinite(maxFOV) || !isFinite(lerpTime)) {
    if (!warned_) Log::warning("Camera field-of-view settings are not numbers; the lens is left alone");
    warned_ = true;
    return;
  }
  MainVCam->lens.fieldOfView =
      easeFieldOfView(MainVCam->lens.fieldOfView, pc->input()->throttle(), minFOV, maxFOV, lerpTime, Time::fixedDeltaTime());
}
