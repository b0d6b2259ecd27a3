/*
 * Runs the demo opening in stages, linked by flags, routines and button calls. Disabling the
 * second take arms swipe detection, and a left swipe makes onFrame move the crate. The first
 * movement step also starts the cheer and schedules the open button, whose tap throws the box
 * sides, switches gameManagerScript on and, three seconds later, brings up the game controls. The
 * gas button frees the race manager's trucks and switches this object off. StartDemoLevel stands
 * apart and spawns the demo trucks at their given poses.
 */
#include "race/demo/DemoLevelManager.h"

#include <algorithm>
#include <cmath>

#include "common/Keys.h"
#include "common/Objects.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleInput.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/demo/DOTweenHelper.h"

using namespace engine;

Ref<DemoLevelManager> DemoLevelManager::instance;

namespace {
VehicleController* vehicleOf(const Ref<GameObject>& truck) {
  return truck ? truck->getComponent<VehicleController>() : nullptr;
}
void setKinematic(VehicleController* v, bool on) {
  if (v && v->rigidbody()) v->rigidbody()->setKinematic(on);
}
void play(const Ref<AudioSource>& source, const AudioClipPtr& clip) {
  if (source && clip) source->playOneShot(clip);
}
}  // namespace

// callLater finds its target by name, so this string must match the one MoveToTarget passes.
DemoLevelManager::DemoLevelManager() { registerCall("EnableNextObjects", [this] { EnableNextObjects(); }); }

void DemoLevelManager::onStart() { startRoutine(opening()); }

Routine DemoLevelManager::opening() {
  instance = Ref<DemoLevelManager>(this);
  setActive(blackImage, true);
  co_await Seconds(1.0f);
  // The slowed time lasts through the takes and the swipe until TapToOpenBtnListener puts the
  // scale back to 1.
  Time::setTimeScale(0.6f);
  setActive(blackImage, false);
  setActive(take01, true);
}

void DemoLevelManager::DisableTake01() {
  setActive(take01, false);
  Log::info("Disable Take 01");
}

void DemoLevelManager::DisableTake02() {
  setActive(take02, false);
  isCheckingForSwipe = true;
  Log::info("Disable Take 02");
}

void DemoLevelManager::DisableTake03() {
  setActive(take03, false);
  Log::info("Disable Take 03");
}

void DemoLevelManager::onFrame() {
  if (isCheckingForSwipe) DetectSwipeOrMouseDrag();
  if (isMoving) MoveToTarget();
}

void DemoLevelManager::DetectSwipeOrMouseDrag() {
  // Touch and mouse feed the same two points, so a gesture is judged on release, by its start and
  // end and not by the path between.
  if (Input::touchCount() > 0) {
    Touch t = Input::getTouch(0);
    if (t.phase == TouchPhase::Began) {
      startTouchPosition = t.position;
    } else if (t.phase == TouchPhase::Ended) {
      endTouchPosition = t.position;
      swipeTest();
    }
  }
  if (Input::getMouseButtonDown(0)) {
    startTouchPosition = Input::mousePosition();
  } else if (Input::getMouseButtonUp(0)) {
    endTouchPosition = Input::mousePosition();
    swipeTest();
  }
}

void DemoLevelManager::swipeTest() {
  const float dx = endTouchPosition.x - startTouchPosition.x;
  const float dy = endTouchPosition.y - startTouchPosition.y;
  // A swipe must cover more than 50 units and go left further than it goes up or down: (400, 300)
  // to (320, 330) gives dx -80 and dy 30, and -80 < -30 passes, while a dy of 90 would fail.
  if (std::abs(dx) > 50.0f && dx < -std::abs(dy)) isMoving = true;
}

void DemoLevelManager::MoveToTarget() {
  // Without a target this returns before the one-time cues, so the open button is not scheduled
  // either.
  if (!targetObject) return;
  Transform& crate = *targetObject;
  crate.setPosition(moveTowards(crate.position(), targetPosition, moveSpeed * Time::deltaTime()));
  if (glm::distance(crate.position(), targetPosition) <= 0.01f) isMoving = false;
  // Further frames, and swipes made after the crate has arrived, stop here, so the cheer, the
  // confetti and the delayed call happen once.
  if (isSoundPlayed) return;
  isSoundPlayed = true;
  if (audioSource && crowdCheerLong) {
    audioSource->setClip(crowdCheerLong);
    audioSource->play();
  }
  setActive(confettiRain, true);
  setActive(swipeLeftText, false);
  callLater("EnableNextObjects", 5.0f);
}

void DemoLevelManager::EnableNextObjects() {
  setActive(openBoxToDisable, false);
  setActive(clothSolver, false);
  setActive(openBoxToEnable, true);
  isCheckingForSwipe = false;
  setActive(openBtn, true);
}

void DemoLevelManager::StartDemoLevel() {
  if (demoStartPosition) InstantiatePlayer(*demoStartPosition);
  if (demoStartPositionAI) InstantiateOpponent(*demoStartPositionAI);
}

namespace {
// The template placed at the pose, then instanced there.
Ref<GameObject> spawn(Template t, const Transform& pose) {
  if (!t) return {};
  t.setPosition(pose.position());
  t.setRotation(pose.rotation());
  GameObject* o = instantiate(t, pose.position(), pose.rotation());
  return o ? Ref<GameObject>(o) : Ref<GameObject>();
}
}  // namespace

void DemoLevelManager::InstantiatePlayer(const Transform& pose) {
  auto path = [](int i) { return "NWH Player Trucks/Player" + std::to_string(i); };
  // A stored truck without a template falls back to the nearest one below it, as in a level.
  int index = std::max(Settings::getInt(keys::STruck, 0), 0);
  while (index > 0 && !Resources::exists(path(index))) --index;
  // With 7 stored and Player5 the nearest template below it, the search stops at 5. Index 0 is
  // loaded without a check, and spawn turns an empty template into an empty handle.
  player = spawn(Resources::load(path(index)), pose);
  setKinematic(vehicleOf(player), false);
}

void DemoLevelManager::InstantiateOpponent(const Transform& pose) {
  opponent = spawn(Resources::load("NWH Player Trucks AI/Player2"), pose);
  VehicleController* v = vehicleOf(opponent);
  // The opponent is held in place, unlike the player, whose body is freed as soon as it is
  // spawned.
  setKinematic(v, true);
  if (v && v->input()) v->input()->setAutoInput(true);
}

void DemoLevelManager::TapToOpenBtnListener() {
  Time::setTimeScale(1.0f);
  setActive(confettiRain, false);
  setActive(take03, true);
  for (auto& side : boxSides) {
    if (!side) continue;
    auto* body = side->getComponent<Rigidbody>();
    // The explosion force acts on a rigid body, so a side without one gets it here.
    if (!body) body = side->addComponent<Rigidbody>();
    body->addExplosionForce(explosionForce, explosionCenter, explosionRadius, upwardsModifier, ForceMode::Impulse);
  }
  setActive(confettiFirework, true);
  setActive(boxCanvas, false);
  setActive(gameManagerScript, true);
  if (uiManager) uiManager->setEnabled(true);
  setActive(openBtn, false);
  play(audioSource1, crateBlast);
  startRoutine(C_EnablePlayerData());
}

Routine DemoLevelManager::C_EnablePlayerData() {
  co_await Seconds(3.0f);
  setActive(openBoxToEnable, false);
  setActive(mainVCam, true);
  setActive(cameraBrainDisable, false);
  setActive(gamePlayCanvas, true);
  setActive(mobileControlCanvas, true);
  if (GameManager::instance) setActive(GameManager::instance->benchmarkEvaluator, true);
}

void DemoLevelManager::GasBtnListener() {
  // Once the trucks are away the button has nothing more to do.
  if (released_) return;
  GameManager* gm = GameManager::instance.get();
  if (!gm) {
    Log::warning("The gas button was pressed before the race manager started; nothing to release");
    return;
  }
  // Set only once a manager is found, so a press that came too early can be repeated.
  released_ = true;
  gm->ChangeCamBinding();
  if (tutorialBlackImg)
    if (auto* helper = tutorialBlackImg->getComponentInChildren<DOTweenHelper>(true); helper && helper->delayRoutine) {
      // The pending delay is stopped before its image is hidden, and the handle is zeroed so that
      // it no longer counts as running.
      helper->stopRoutine(helper->delayRoutine);
      helper->delayRoutine = 0;
    }
  setActive(tutorialBlackImg, false);
  // Index 0 is the player and 1 the opponent; a missing truck gives null and is passed over below.
  VehicleController* trucks[] = {vehicleOf(gm->player), vehicleOf(gm->opponent)};
  for (VehicleController* v : trucks) setKinematic(v, false);
  if (trucks[1] && trucks[1]->input()) trucks[1]->input()->setAutoInput(false);
  // The demo skips the race start, which is where the engines would otherwise start.
  for (VehicleController* v : trucks)
    if (v) v->startEngine();
  gm->SetupGPMusics();
  gameObject().setActive(false);
}
