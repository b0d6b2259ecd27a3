/*
 * Takes the player's truck out of the intro and hands over to the race in timed steps. Counted
 * from entry, the panel shows at 3.3 s, the manager's object comes on at 3.8 s, and the panel goes
 * at 4.8 s.
 */
#include "race/intro/RaceStartManager.h"

#include "common/Objects.h"
#include "common/Tags.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

void RaceStartManager::onTriggerEnter(Collider& other) {
  GameObject& truck = other.gameObject();
  if (!truck.compareTag(tags::Player)) return;
  if (auto* body = truck.getComponentInChildren<Rigidbody>()) body->setKinematic(true);
  setActive(arrow, false);
  setActive(gameplayCanvas, false);
  // Keeps another collider of the same truck from starting the sequence again.
  if (auto* trigger = gameObject().getComponent<BoxCollider>()) trigger->setEnabled(false);
  setActive(playerFollowCam, false);
  setActive(celebrationCam, true);
  startRoutine(ReadyTruckToRace(Ref<GameObject>(truck)));
}

Routine RaceStartManager::ReadyTruckToRace(Ref<GameObject> entered) {
  co_await Seconds(1.0f);
  engine::destroy(truckCarrer);
  co_await Seconds(2.3f);
  setActive(gettingReadyPanel, true);
  // The truck may have gone meanwhile; the handle then names nothing and there is nothing to remove.
  if (entered) {
    Log::info("destory " + entered->name);
    engine::destroy(entered);
  }
  co_await Seconds(0.5f);
  setActive(gameManagerGO, true);
  setActive(celebrationCam, false);
  setActive(celebrationSystem, false);
  setActive(mainGameplayCam, true);
  co_await Seconds(1.0f);
  setActive(gettingReadyPanel, false);
  // Comes last because the routine runs on the object being destroyed.
  engine::destroy(&gameObject());
}
