/*
 * Each frame this decides whether the current press may turn the orbit, then writes the orbit's
 * yaw, pitch and distance into the virtual camera's follow offset. pressOnMenu_ holds that
 * decision from the frame a press begins until nothing is held.
 */
#include "frontend/ShowroomOrbit.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/rig/OrbitCamera.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/ui/UISystem.h"

using namespace engine;

void ShowroomOrbit::onFrame() {
  OrbitCamera* o = orbit.get();
  VirtualCamera* v = vcam.get();
  if (!o || !v) return;
  const bool held = Input::getMouseButton(0) || Input::touchCount() > 0;
  if (Input::getMouseButtonDown(0) || (Input::touchCount() > 0 && Input::getTouch(0).phase == TouchPhase::Began)) {
    UISystem* ui = UISystem::current();
    const Vec2 at = Input::touchCount() > 0 ? Input::getTouch(0).position : Input::mousePosition();
    pressOnMenu_ = ui && ui->raycast(at);
  }
  if (!held) pressOnMenu_ = false;
  o->setEnabled(!pressOnMenu_);
  if (!held && idleDegreesPerSecond != 0.0f)
    o->setAngles(o->targetYaw() + idleDegreesPerSecond * Time::unscaledDeltaTime(), o->targetPitch());
  v->bindingMode = BindingMode::WorldSpace;
  // At yaw and pitch 0, with distance 10 and lift 0.6, the offset is (0, 0.6, -10).
  v->followOffset = euler(o->pitch(), o->yaw(), 0.0f) * Vec3(0.0f, 0.0f, -o->distance) + Vec3(0.0f, lift, 0.0f);
}
