/*
 * Space starts a routine that changes the camera a little each frame and then sets its end state.
 * isTransitioning keeps a second press from starting another blend over the first.
 */
#include "race/dev/CameraTransition.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

using namespace engine;

void CameraTransition::onStart() {
  Camera* cam = mainCamera.get();
  if (!cam) {
    Log::warning("Camera transition: no camera to blend");
    return;
  }
  if (startAsOrthographic)
    cam->orthographic = true;
  else
    cam->fieldOfView = initialFOV;
}

void CameraTransition::onFrame() {
  if (Input::getKeyDown(Key::Space) && !isTransitioning) startRoutine(TransitionTo3D());
}

Routine CameraTransition::TransitionTo3D() {
  isTransitioning = true;
  // Copied so that changing the setting midway cannot switch branches.
  const bool fromOrthographic = startAsOrthographic;
  // A blend that takes no time (or a duration that is not a number) is over at once.
  const float duration = std::isfinite(transitionDuration) && transitionDuration > 0.0f ? transitionDuration : 0.0f;
  if (duration == 0.0f) Log::warning("Camera transition: a duration of " + std::to_string(transitionDuration) +
                                     " s blends at once");
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += Time::deltaTime();
    // Time is added before the division, so the last p can pass 1, as with 3.01 s of 3; hence the
    // clamps below.
    const float p = elapsed / duration;
    transitionProgress = p;
    Camera* cam = mainCamera.get();
    if (!cam) break;
    if (fromOrthographic) {
      cam->orthographicSize *= 1.0f - clamp01(p);
      if (p >= 0.5f) {
        cam->orthographic = false;
        // The second half of the blend is stretched over the full 0..1: p = 0.75 gives 0.5, so a
        // view going from 30 to 60 stands at 45.
        cam->fieldOfView = initialFOV + (finalFOV - initialFOV) * clamp01((p - 0.5f) * 2.0f);
      }
    } else {
      cam->fieldOfView = initialFOV + (finalFOV - initialFOV) * clamp01(p);
    }
    co_await NextFrame();
  }
  // Reached without a loop pass when duration is 0, so the end state is still applied.
  if (Camera* cam = mainCamera.get()) {
    if (fromOrthographic) cam->orthographic = false;
    cam->fieldOfView = finalFOV;
  }
  isTransitioning = false;
}
