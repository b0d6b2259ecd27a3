/*
 * Holds the race's opponent when a truck tagged as AI enters, then brings the player's truck in by
 * stages. The ramp model shows after 0.5 s, the cameras change at 1.5 s, and at 2.5 s the dummy
 * gives way to the live truck.
 */
#include "race/intro/TruckDispatcher.h"

#include "common/Objects.h"
#include "common/Tags.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/truck/MonsterTruckController.h"

using namespace engine;

void TruckDispatcher::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::AITruck)) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->opponentControl) {
    Log::warning("An opponent reached the truck dispatcher, but the race has no opponent; the hand-over is skipped");
    return;
  }
  // The body held is that of the race manager's opponent, not one looked up from the collider that
  // entered.
  if (Rigidbody* body = gm->opponentControl->rigidbody()) body->setKinematic(true);
  gm->opponentControl->stopEngine();
  Log::info("Player Reached " + other.gameObject().name);
  startRoutine(ReadyTruckToRace());
}

Routine TruckDispatcher::ReadyTruckToRace() {
  co_await Seconds(0.5f);
  setActive(truckRampModel, true);
  co_await Seconds(1.0f);
  setActive(playerFollowCutsceneCam, true);
  setActive(cutSceneCam, false);
  co_await Seconds(1.0f);
  setActive(gameplayCanvas, true);
  setActive(playerDummy, false);
  if (!playerTruck) co_return;
  playerTruck->setActive(true);
  playerTruck->transform().setParent(nullptr, true);
  if (auto* controller = playerTruck->getComponentInChildren<MonsterTruckController>()) controller->setEnabled(true);
  // Freed last, once the truck is active, detached and has its controller on.
  if (auto* body = playerTruck->getComponentInChildren<Rigidbody>()) body->setKinematic(false);
}
