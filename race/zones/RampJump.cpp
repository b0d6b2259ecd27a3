/*
 * A jump runs through a routine, the frame updates and a delayed call. The routine blocks the
 * controls, starts the camera and slow motion, and then raises a static flag that hands over to
 * onFrame. That eases the time scale up until endJump restores the camera and schedules the
 * controls' return. All ramps share the flag, and the first to finish easing lowers it for the
 * rest.
 */
#include "race/zones/RampJump.h"

#include "common/Objects.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/zones/ZoneContact.h"

using namespace engine;

bool RampJump::isAirborne = false;
bool RampJump::changeToMainCamNow = false;

namespace {
Ref<GameObject> jumpCamera() { return GameManager::instance ? GameManager::instance->jumpCamera : Ref<GameObject>(); }
void blockControls(bool on) {
  if (UIManager* u = UIManager::instance.get()) setActive(u->controlBlocker, on);
}
}  // namespace

RampJump::RampJump() { registerCall("EnableControls", [this] { EnableControls(); }); }

void RampJump::onTriggerEnter(Collider& other) {
  if (!zones::isPlayer(other)) return;
  isAirborne = true;
  startRoutine(BackToNormalCam(slowMoTime));
}

Routine RampJump::BackToNormalCam(float slowMoSeconds) {
  if (!isFinite(slowMoSeconds)) {
    Log::warning("Ramp slow-motion time is not a number; using 1 s");
    slowMoSeconds = 1.0f;
  }
  blockControls(true);
  co_await Seconds(0.5f);
  setActive(jumpCamera(), true);
  Time::setTimeScale(0.01f);
  // The wait must be in real time: at a scale of 0.01, one game second would last 100 real ones.
  co_await RealSeconds(slowMoSeconds);
  changeToMainCamNow = true;
  // Every ramp answers the flag, so one still holding a finished time from an earlier jump would
  // end the easing at once.
  for (RampJump* ramp : findObjectsOfType<RampJump>()) ramp->elapsedTime = 0.0f;
}

void RampJump::onFrame() {
  if (!changeToMainCamNow) return;
  // A paused race stays paused: the easing waits for the time scale to run again.
  if (Time::timeScale() == 0.0f) return;
  if (elapsedTime < duration) {
    elapsedTime += Time::unscaledDeltaTime();
    // Halfway through, at 1.5 of 3 seconds, the scale is 0.01 + 0.99 * 0.5 = 0.505.
    Time::setTimeScale(0.01f + 0.99f * clamp01(elapsedTime / duration));
    return;
  }
  endJump();
}

void RampJump::endJump() {
  Log::info("Han wai tenu ty nae masla");
  Time::setTimeScale(1.0f);
  setActive(jumpCamera(), false);
  callLater("EnableControls", 2.0f);
  changeToMainCamNow = false;
}

void RampJump::EnableControls() { blockControls(false); }
