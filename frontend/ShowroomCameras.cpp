/*
 * Moves the showroom cameras in three independent ways. One steps a camera between garage spots,
 * one orbits a target by itself and by mouse drag, and one enables its camera while a listed panel
 * is visible.
 */
#include "frontend/ShowroomCameras.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/rig/VirtualCamera.h"

using namespace engine;

namespace {
// The right button never shows 5, the left never 0: 0 1 2 3 4 0 ... and 5 4 3 2 1 5 ...
int stepRight(int i) { return i > 3 ? 0 : i + 1; }
int stepLeft(int i) { return i < 2 ? 5 : i - 1; }
}  // namespace

void GaragePosController::MoveRight() { move(stepRight); }
void GaragePosController::MoveLeft() { move(stepLeft); }

void GaragePosController::move(int (*next)(int)) {
  int i = index;
  // Six steps cover the whole cycle, so empty spots are skipped; if no spot is filled, index and
  // camera stay unchanged.
  for (int tries = 0; tries < 6; ++tries) {
    i = next(i);
    if (i < static_cast<int>(PlayerPosArr.size()) && PlayerPosArr[static_cast<std::size_t>(i)]) {
      index = i;
      if (mainVCam) {
        mainVCam->follow = Ref<Transform>(PlayerPosArr[static_cast<std::size_t>(i)]->transform());
        mainVCam->lookAt = mainVCam->follow;
        if (mainVCam->dolly) mainVCam->dolly->pathPosition = static_cast<float>(i);
      }
      return;
    }
  }
}

Vec3 CameraMovement::viewportPoint() const {
  const Vec2 m = Input::mousePosition();
  const float w = static_cast<float>(std::max(Screen::width(), 1)), h = static_cast<float>(std::max(Screen::height(), 1));
  // Flips y so that it grows downwards; the minimum size of 1 prevents division by zero.
  return {m.x / w, 1.0f - m.y / h, 0.0f};
}

void CameraMovement::onFrame() {
  if (!target) return;
  Transform& t = transform();
  const Vec3 centre = target->position();
  // The steady orbit, clockwise seen from above.
  const Quat turn = angleAxis(-20.0f * Time::deltaTime(), Vec3(0, 1, 0));
  // Turning offset and rotation together keeps the distance and the view of the target.
  t.setPositionAndRotation(centre + turn * (t.position() - centre), turn * t.rotation());
  if (Input::getMouseButtonDown(0)) {
    // The press only records its point, so the first drag step has no jump.
    previousPosition = viewportPoint();
    return;
  }
  if (!Input::getMouseButton(0)) return;
  const Vec3 now = viewportPoint();
  const Vec3 direction = previousPosition - now;
  // Rotates at the centre, then backs off by distanceToTarget. A drag across the full width turns
  // 180 degrees.
  t.setPosition(centre);
  t.rotate({direction.y * 40.0f, 0.0f, 0.0f});
  t.rotate({0.0f, direction.x * -180.0f, 0.0f}, true);
  t.translate({0.0f, 0.0f, -distanceToTarget});
  previousPosition = now;
  const Vec3 p = t.position();
  t.setPosition({p.x, std::clamp(p.y, 2.0f, 4.1f), p.z});
}

void PanelCamera::onFrame() {
  if (!vcam) return;
  const bool shown = std::any_of(panels.begin(), panels.end(), [](const Ref<GameObject>& p) { return p && p->activeInHierarchy(); });
  // Switches only on a change, not every frame.
  if (vcam->enabled() != shown) vcam->setEnabled(shown);
}
