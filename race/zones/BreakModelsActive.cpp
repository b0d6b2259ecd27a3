/*
 * The first hit by the player swaps the intact models for the pieces, shakes the camera and starts
 * a routine that removes the whole object three seconds later.
 */
#include "race/zones/BreakModelsActive.h"

#include "common/Objects.h"
#include "common/Tags.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "race/cameras/CinemachineShake.h"

using namespace engine;

void BreakModelsActive::onCollisionEnter(Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->compareTag(tags::Player)) return;
  if (!gameObject().compareTag(tags::Destructible)) return;
  // Dropping the tag makes this happen once: the check above turns away further hits while the
  // object waits to be destroyed.
  gameObject().tag = "Untagged";
  if (auto* own = gameObject().getComponent<Collider>()) own->setEnabled(false);
  for (auto& piece : modelActive) setActive(piece, true);
  for (auto& model : modelDisable) setActive(model, false);
  if (CinemachineShake::Instance) CinemachineShake::Instance->ShakeCamera(2.0f, 0.4f);
  startRoutine(C_DestroyObject());
}

Routine BreakModelsActive::C_DestroyObject() {
  co_await Seconds(3.0f);
  engine::destroy(&gameObject());
}
