/*
 * When the player enters, each listed effect is spawned at the place with the same index, and the
 * copies and this trigger object are all given the same lifetime.
 */
#include "race/pickups/FireWorksTrigger.h"

#include "common/Tags.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

using namespace engine;

void FireWorksTrigger::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::Player)) return;
  // The check comes before the loop because every destroy call below uses this value as its delay.
  if (!isFinite(destroyTimee)) {
    Log::warning("Fireworks lifetime is not a number; using 15 s");
    destroyTimee = 15.0f;
  }
  for (std::size_t i = 0; i < FireWorkEffect.size(); ++i) {
    if (i >= FirePos.size() || !FirePos[i]) continue;  // an effect without a place is not spawned
    Transform& at = FirePos[i]->transform();
    if (GameObject* fx = instantiate(FireWorkEffect[i], at.position(), at.rotation())) {
      fx->setActive(true);
      engine::destroy(fx, destroyTimee);
    }
  }
  engine::destroy(&gameObject(), destroyTimee);
}
