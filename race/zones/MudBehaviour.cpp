/*
 * One component serves three kinds of zone, chosen by its behaviour value. Entry sets the body's
 * drag, exit sets it back, and mud also switches the spray while the truck stays inside. The two
 * tyre flags link the triggers to the frames: entry and exit raise one and lower the other, and
 * onFrame advances the matching blend until blendStep reports its end.
 */
#include "race/zones/MudBehaviour.h"

#include "common/Objects.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "race/PlayerReferences.h"
#include "race/zones/ZoneContact.h"

using namespace engine;

namespace {
void switchTo(const Ref<GameObject>& fx, bool on) {
  // onTriggerStay calls this repeatedly, so the object is touched only when its state has to
  // change.
  if (fx && fx->activeSelf() != on) fx->setActive(on);
}
}  // namespace

void MudBehaviour::onTriggerEnter(Collider& other) {
  if (!zones::isPlayer(other)) return;
  Rigidbody* body = zones::bodyOf(other);
  float speed = 0.0f;
  switch (behaviour) {
    case BehaviourType::Mud:
      zones::setDrag(body, 2.0f, 1.0f);
      dirtyTires = true;
      cleanTires = false;
      break;
    case BehaviourType::Ramp:
      // The speed is signed, so a slow or reversing truck keeps its present drag.
      if (zones::playerSpeed(speed) && speed > 10.0f) zones::setDrag(body, 0.3f, 50.0f);
      break;
    case BehaviourType::Boundary:
      if (zones::playerSpeed(speed) && speed > 10.0f) zones::setDrag(body, 0.5f, 50.0f);
      break;
  }
}

void MudBehaviour::onTriggerStay(Collider& other) {
  if (behaviour != BehaviourType::Mud || !zones::isPlayer(other)) return;
  PlayerReferences* refs = PlayerReferences::instance.get();
  float speed = 0.0f;
  if (!refs || !zones::playerSpeed(speed)) return;
  // Between -1 and 1 both sprays are off, so a truck standing in mud throws none.
  switchTo(refs->mudForwardFx, speed > 1.0f);
  switchTo(refs->mudReverseFx, speed < -1.0f);
}

void MudBehaviour::onTriggerExit(Collider& other) {
  if (!zones::isPlayer(other)) return;
  // These are fixed values for every kind of zone, not the drag the body had before it entered.
  zones::setDrag(zones::bodyOf(other), 0.0f, 5.0f);
  if (behaviour != BehaviourType::Mud) return;
  if (PlayerReferences* refs = PlayerReferences::instance.get()) {
    ::setActive(refs->mudForwardFx, false);
    ::setActive(refs->mudReverseFx, false);
  }
  dirtyTires = false;
  cleanTires = true;
}

void MudBehaviour::onFrame() {
  // The flag is tested first, so a blend advances only while its flag is up, and its last step
  // lowers it.
  if (dirtyTires && blendStep(dirtyTransitionProgress, dirtyTransitionTime, true)) dirtyTires = false;
  if (cleanTires && blendStep(cleanTransitionProgress, cleanTransitionTime, false)) cleanTires = false;
}

void MudBehaviour::takeTruckTyres() {
  // A list whose tyres are all gone (the truck was reset) counts as empty, so the new truck's are taken.
  for (const auto& t : truckMudTires)
    if (t) return;
  // Reached only when no tyre is left alive; a single live one keeps the present list.
  truckMudTires.clear();
  if (PlayerReferences* refs = PlayerReferences::instance.get()) truckMudTires = refs->mudTires;
}

bool MudBehaviour::blendStep(float& progress, float transitionTime, bool towardsDirty) {
  takeTruckTyres();
  // A transition time of zero or less (or not a number) blends at once.
  progress = transitionTime > 0.0f ? progress + Time::deltaTime() / transitionTime : 1.0f;
  // Progress has already moved on by now, so a blend still ends on time when the materials are
  // missing. With a time of 2 s, a frame of 0.02 s adds 0.01.
  PlayerReferences* refs = PlayerReferences::instance.get();
  if (refs && refs->normalMat && refs->dirtyMat) {
    const Material& from = towardsDirty ? *refs->normalMat : *refs->dirtyMat;
    const Material& to = towardsDirty ? *refs->dirtyMat : *refs->normalMat;
    for (const auto& tyre : truckMudTires)
      if (tyre) tyre->material()->lerp(from, to, clamp01(progress));
  }
  if (progress < 1.0f) return false;
  // Starting from 0 again lets the next blend in this direction run its full length.
  progress = 0.0f;
  return true;
}
