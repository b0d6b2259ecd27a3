/*
 * Switches an action camera when the player enters: a Start trigger turns it on, an End trigger
 * turns it off, and a routine turns it off 5 seconds later.
 */
#include "race/cameras/ActionCamsTrigger.h"

#include "common/Tags.h"
#include "engine/physics/Collider.h"
#include "race/PlayerReferences.h"

using namespace engine;

RoutineHandle ActionCamsTrigger::resetRoutine = 0;

// Gives an empty reference when there are no player references, so callers test the result.
Ref<GameObject> ActionCamsTrigger::actionCamera() const {
  PlayerReferences* r = PlayerReferences::instance.get();
  if (!r) return {};
  switch (actionType) {
    case ActionType::Top: return r->topVCam;
    case ActionType::Down: return r->downVCam;
    case ActionType::Suspension: return r->suspensionVCam;
  }
  return {};
}

void ActionCamsTrigger::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::Player)) return;
  if (auto cam = actionCamera()) cam->setActive(actionEvent == ActionEvent::Start);
  if (actionEvent == ActionEvent::End) resetRoutine = 0;
  // A Start trigger begins a reset only when none is pending; an End trigger has just cleared the
  // handle and so begins its own.
  if (resetRoutine == 0) resetRoutine = startRoutine(ResetMainCamera());
}

Routine ActionCamsTrigger::ResetMainCamera() {
  co_await Seconds(5.0);
  if (auto cam = actionCamera()) cam->setActive(false);
  resetRoutine = 0;
}
