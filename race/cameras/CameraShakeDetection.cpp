/*
 * Asks the shared CinemachineShake for a short shake on contact with sand or a boundary. It does
 * nothing while the game manager, the player's vehicle or the shake service is absent.
 */
#include "race/cameras/CameraShakeDetection.h"

#include "common/Tags.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/cameras/CinemachineShake.h"

using namespace engine;

void CameraShakeDetection::onTriggerEnter(Collider& other) {
  const GameObject& o = other.gameObject();
  if (!o.compareTag(tags::Sand) && !o.compareTag(tags::Boundary)) return;
  if (!GameManager::instance || !GameManager::instance->playerControl) return;
  // The speed is signed, so -5 fails the test just as standing still does.
  if (GameManager::instance->playerControl->signedSpeed() > 1.0f && CinemachineShake::Instance)
    CinemachineShake::Instance->ShakeCamera(6.0f, 0.4f);
}
