/*
 * Drives the intro as a chain of routines over one fade image. onStart checks the scene's values,
 * shows the first camera and starts a fade-out; SwitchCameras then steps through the list,
 * changing cameras while the screen is covered. Both the normal end and a skip finish in
 * FinalFadeOut, which hides the image and calls the race manager.
 */
#include "race/intro/StartCutsceneManager.h"

#include "common/Objects.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "race/GameManager.h"
#include "race/intro/PerspectiveSwitcher.h"

using namespace engine;

bool StartCutsceneManager::hasSwitcher(const Ref<GameObject>& cam) const {
  return cam && cam->getComponent<PerspectiveSwitcher>() != nullptr;
}

void StartCutsceneManager::onStart() {
  // The loop indexes both lists with one counter, so unequal lengths could read past the shorter
  // one.
  if (cameraActiveTimes.size() != cameras.size()) {
    Log::error("Cameras and Camera Active Times arrays must have the same length.");
    return;
  }
  if (cameras.empty()) {
    Log::error("The intro has no cameras; it does not run");
    return;
  }
  // A wait that is not a number would never end and hold the race back for good.
  if (!isFinite(fadeDuration)) {
    Log::warning("Intro fade duration is not a number; using 0");
    fadeDuration = 0.0f;
  }
  for (float& t : cameraActiveTimes)
    if (!isFinite(t)) {
      Log::warning("Intro camera time is not a number; using 0");
      t = 0.0f;
    }
  for (auto& c : cameras) setActive(c, false);
  setActive(cameras[static_cast<size_t>(currentCameraIndex)], true);
  if (playerCamera) playerCamera->gameObject().setActive(false);
  if (skipButton) skipButton->onClick.bind(*this, [this] { SkipCutscene(); });
  startRoutine(InitialFadeOutAndSwitch());
}

void StartCutsceneManager::setAlpha(float a) {
  if (!fadeImage) return;
  Vec4 c = fadeImage->color;
  c.a = a;
  fadeImage->color = c;
}

// Cover means alpha 1: FadeIn hides the scene and FadeOut shows it. With a fadeDuration of 0 the
// loop is passed over and the end value is set at once.
Routine StartCutsceneManager::fade(bool toCover) {
  float elapsed = 0.0f;
  while (elapsed < fadeDuration) {
    elapsed += Time::deltaTime();
    float t = clamp01(elapsed / fadeDuration);
    setAlpha(toCover ? t : 1.0f - t);
    co_await NextFrame();
  }
  setAlpha(toCover ? 1.0f : 0.0f);
}

Routine StartCutsceneManager::FadeIn() { return fade(true); }
Routine StartCutsceneManager::FadeOut() { return fade(false); }

Routine StartCutsceneManager::InitialFadeOutAndSwitch() {
  setAlpha(1.0f);
  co_await FadeOut();
  startRoutine(SwitchCameras());
}

Routine StartCutsceneManager::SwitchCameras() {
  while (currentCameraIndex < static_cast<int>(cameras.size()) && !isCutsceneSkipped) {
    // The fade to cover is part of the camera's time: 4 s with a 1 s fade waits 3 s, then fades
    // for 1 s.
    co_await Seconds(cameraActiveTimes[static_cast<size_t>(currentCameraIndex)] - fadeDuration);
    co_await FadeIn();
    auto& live = cameras[static_cast<size_t>(currentCameraIndex)];
    setActive(live, false);
    // Lowered when a switcher's camera goes and raised when the next one comes, so two such
    // cameras in a row get separate requests.
    if (hasSwitcher(live)) PerspectiveSwitcher::blendNow = false;
    ++currentCameraIndex;
    if (currentCameraIndex < static_cast<int>(cameras.size())) {
      auto& next = cameras[static_cast<size_t>(currentCameraIndex)];
      setActive(next, true);
      if (hasSwitcher(next)) PerspectiveSwitcher::blendNow = true;
      co_await FadeOut();
    }
  }
  if (playerCamera) playerCamera->gameObject().setActive(true);
  if (skipButton) skipButton->gameObject().setActive(false);
  co_await FinalFadeOut();
}

Routine StartCutsceneManager::FinalFadeOut() {
  co_await FadeOut();
  if (fadeImage) fadeImage->gameObject().setActive(false);
  if (GameManager::instance)
    GameManager::instance->EndCountdownFun();
  else
    Log::error("The intro ended but there is no race manager to start the race");
}

void StartCutsceneManager::SkipCutscene() {
  isCutsceneSkipped = true;
  // The running fade and the camera loop must end first; they would otherwise go on writing the
  // alpha and switching cameras beside the final fade.
  stopAllRoutines();
  ActivatePlayerCamera();
}

void StartCutsceneManager::ActivatePlayerCamera() {
  for (auto& c : cameras) setActive(c, false);
  if (playerCamera) playerCamera->gameObject().setActive(true);
  if (skipButton) skipButton->gameObject().setActive(false);
  startRoutine(FinalFadeOut());
}
