/*
 * Turns a touching collider into a player check and a body, and reads speed and sets drag for the
 * zones, coping with a missing manager or body.
 */
#include "race/zones/ZoneContact.h"

#include "common/Tags.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"

using namespace engine;

namespace zones {

bool isPlayer(const Collider& other) { return other.gameObject().compareTag(tags::Player); }

Rigidbody* bodyOf(const Collider& other) { return other.gameObject().getComponentInParent<Rigidbody>(); }

// On false the argument is left as it was, so callers test the result first.
bool playerSpeed(float& speed) {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->playerControl) return false;
  speed = gm->playerControl->signedSpeed();
  return true;
}

void setDrag(Rigidbody* body, float drag, float angularDrag) {
  // Accepting null lets callers pass the result of bodyOf straight in.
  if (!body) return;
  body->setDrag(drag);
  body->setAngularDrag(angularDrag);
}

}  // namespace zones
