/*
 * Ends the race when a tagged truck enters the trigger. The shared flag lets one finish through;
 * the player's truck is then slowed and its input toggled whoever won, and the win or fail
 * sequence starts. Delayed calls follow: two seconds later the camera changes and the opponent is
 * slowed too, and five seconds after that its body is frozen.
 */
#include "race/endpoint.h"

#include "common/Objects.h"
#include "common/Tags.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleInput.h"
#include "frontend/SoundManager.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/ai/NWH_AICarController.h"

using namespace engine;

bool endpoint::isLevelComplete = false;

namespace {
void toggleInput(const Ref<VehicleController>& v) {
  if (!v || !v->input()) return;
  // Flips the state instead of clearing it, so a live input ends up off only if this runs once per
  // truck.
  v->input()->setEnabled(!v->input()->enabled());
}
void setDrag(const Ref<VehicleController>& v, float drag) {
  if (v && v->rigidbody()) v->rigidbody()->setDrag(drag);
}
}  // namespace

endpoint::endpoint() {
  // callLater reaches these methods by name, so the strings must match those passed below.
  registerCall("ActiveEndCam", [this] { ActiveEndCam(); });
  registerCall("StopAI", [this] { StopAI(); });
}

void endpoint::onStart() { isLevelComplete = false; }

void endpoint::onTriggerEnter(Collider& other) {
  const GameObject& o = other.gameObject();
  const bool won = o.compareTag(tags::Player);
  if ((!won && !o.compareTag(tags::AITruck)) || isLevelComplete) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  // Set after the manager check, so a crossing without a manager leaves the race undecided.
  isLevelComplete = true;
  setDrag(gm->playerControl, 1.0f);
  toggleInput(gm->playerControl);
  ActivePlayerEndCam();
  if (SoundManager::Instance) SoundManager::Instance->PlayClip(won ? ClipName::VictoryMusic : ClipName::DefeatMusic);
  if (UIManager* u = UIManager::instance.get()) {
    setActive(u->gamePlayPanel, false);
    setActive(u->controlsPanel, false);
  }
  // The sequences run on the race manager, which lives as long as the race; a trigger switched off
  // after the finish would have cut the results short.
  gm->startRoutine(won ? gm->ShowWinPanel(5.0f) : gm->ShowFailPanel());
}

void endpoint::ActivePlayerEndCam() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  setActive(gm->completeCamPlayer, true);
  setActive(gm->mainCamera, false);
  callLater("ActiveEndCam", 2.0f);
}

void endpoint::ActiveEndCam() {
  GameManager* gm = GameManager::instance.get();
  if (!gm) return;
  setActive(gm->completeCamera, true);
  setActive(gm->completeCamPlayer, false);
  if (gm->opponentControl)
    if (auto* ai = gm->opponentControl->gameObject().getComponent<NWH_AICarController>()) ai->setEnabled(false);
  toggleInput(gm->opponentControl);
  setDrag(gm->opponentControl, 1.0f);
  callLater("StopAI", 5.0f);
}

void endpoint::StopAI() {
  GameManager* gm = GameManager::instance.get();
  // Looked up again because seven seconds have passed since the finish and the manager or truck
  // may be gone.
  if (gm && gm->opponentControl && gm->opponentControl->rigidbody()) gm->opponentControl->rigidbody()->setKinematic(true);
}
