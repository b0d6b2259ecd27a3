/*
 * Looks up the parent vehicle once at start, then each frame copies only its yaw; without a
 * vehicle it does nothing.
 */
#include "race/NWH_ShadowRotConst.h"

#include "engine/vehicle/VehicleController.h"

using namespace engine;

void NWH_ShadowRotConst::onStart() {
  if (auto* v = gameObject().getComponentInParent<VehicleController>()) root = Ref<GameObject>(v->gameObject());
}

void NWH_ShadowRotConst::onFrame() {
  if (!root) return;
  float yaw = root->transform().eulerAngles().y;
  transform().setRotation(euler(90.0f, yaw, 0.0f));
}
