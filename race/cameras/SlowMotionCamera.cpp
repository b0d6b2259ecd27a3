/*
 * Cuts to a camera and slows time when the player enters, then a routine restores the time scale
 * and switches the camera off. Subclasses supply only the camera and the scale; without a camera
 * the slow motion still runs.
 */
#include "race/cameras/SlowMotionCamera.h"

#include "common/Tags.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "race/GameManager.h"

using namespace engine;

void SlowMotionCamera::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::Player)) return;
  if (auto cam = camera()) cam->setActive(true);
  Time::setTimeScale(slowScale());
  startRoutine(BackToNormalCam(slowMoTime));
}

Routine SlowMotionCamera::BackToNormalCam(float seconds) {
  // Only NaN and infinity are replaced; zero and negative times go on to the wait unchanged.
  if (!isFinite(seconds)) {
    Log::warning("Slow-motion time is not a number; using 1 s");
    seconds = 1.0f;
  }
  co_await Seconds(seconds);
  // Returns to 1, not to whatever scale was in force before the trigger.
  Time::setTimeScale(1.0f);
  if (auto cam = camera()) cam->setActive(false);
}

Ref<GameObject> CameraViewChanger::camera() const {
  return GameManager::instance ? GameManager::instance->jumpCamera : Ref<GameObject>();
}
Ref<GameObject> CoinCameraChanger::camera() const {
  return GameManager::instance ? GameManager::instance->coinPickCamera : Ref<GameObject>();
}
