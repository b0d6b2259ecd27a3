/*
 * Builds both projections once at start and toggles between them each time blendNow goes up. The
 * flag is polled every frame, and answered_ limits one raising to a single toggle until it is
 * lowered again. The matrix eases through MatrixBlender, while the near clip plane changes at
 * once.
 */
#include "race/intro/PerspectiveSwitcher.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "race/intro/MatrixBlender.h"

using namespace engine;

bool PerspectiveSwitcher::blendNow = false;

bool PerspectiveSwitcher::validVolumes() const {
  for (float v : {fov, nearPerspective, far, orthographicSize, nearOrtho})
    if (!isFinite(v)) return false;
  // A perspective needs a positive near plane and an angle below 180; the orthographic near plane
  // may be zero or negative.
  return fov > 0.0f && fov < 180.0f && nearPerspective > 0.0f && orthographicSize > 0.0f && far > nearPerspective &&
         far > nearOrtho;
}

void PerspectiveSwitcher::onStart() {
  if (!validVolumes()) {
    Log::error("PerspectiveSwitcher on '" + gameObject().name + "' has no valid view volume; it does nothing");
    hasVolume_ = false;
    return;
  }
  float h = static_cast<float>(Screen::height());
  // A height of 0 would divide by zero, so the view is then taken as square.
  aspect = h > 0.0f ? static_cast<float>(Screen::width()) / h : 1.0f;
  // At size 11 on a 1920 by 1080 screen the half-width is 11 * 1.778 = 19.56.
  ortho = glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize, nearOrtho, far);
  perspective = glm::perspective(glm::radians(fov), aspect, nearPerspective, far);
  if (Camera* cam = gameObject().getComponent<Camera>())
    cam->setProjectionMatrix(ortho);
  else
    Log::error("PerspectiveSwitcher on '" + gameObject().name + "' has no camera");
  orthoOn = true;
  blender = Ref<MatrixBlender>(gameObject().getComponent<MatrixBlender>());
}

void PerspectiveSwitcher::onFrame() {
  if (!hasVolume_) return;
  if (!blendNow) {
    answered_ = false;
    return;
  }
  if (answered_) return;
  answered_ = true;
  bool wasOrtho = orthoOn;
  orthoOn = !orthoOn;
  Camera* cam = gameObject().getComponent<Camera>();
  if (wasOrtho) {
    if (blender) blender->BlendToMatrix(perspective, transitionDuration);
    if (cam) cam->nearClipPlane = nearPerspective;
  } else {
    if (blender) blender->BlendToMatrix(ortho, transitionDuration);
    if (cam) cam->nearClipPlane = nearOrtho;
  }
}
