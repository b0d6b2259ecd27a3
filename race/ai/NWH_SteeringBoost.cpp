/*
 * Moves two static flags through three states: unused, boosted and finished. The first accepted
 * contact of an AI truck raises its steering rate limit, the second undoes that, and later ones do
 * nothing, whichever zone objects are touched.
 */
#include "race/ai/NWH_SteeringBoost.h"

#include "common/Tags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/VehicleController.h"
#include "race/ai/NWH_AICarController.h"

using namespace engine;

bool NWH_SteeringBoost::steeringBoostStart = false;
bool NWH_SteeringBoost::isTriggerDone = false;
Ref<VehicleController> NWH_SteeringBoost::aiController;

void NWH_SteeringBoost::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::AITruck)) return;
  GameObject& root = other.transform().root().gameObject();
  auto* vehicle = root.getComponent<VehicleController>();
  if (!vehicle || !root.getComponent<NWH_AICarController>()) {
    Log::warning("Steering boost: '" + root.name + "' has no AI driver or vehicle controller");
    return;
  }
  if (!isTriggerDone) {
    Log::info("steeringBoostStart");
    steeringBoostStart = true;
    isTriggerDone = true;
    aiController = Ref<VehicleController>(vehicle);
    vehicle->setSteerRateLimit(vehicle->steerRateLimit() + kSteerRateBoost);
    return;
  }
  // Past this point isTriggerDone is set, so a cleared steeringBoostStart means the boost was
  // already taken back.
  if (!steeringBoostStart) return;
  Log::info("steeringBoostEnd");
  steeringBoostStart = false;
  // Takes the rate from the truck that received it, even if another one made this contact: a limit
  // of 50 went to 70 and returns to 50.
  if (VehicleController* boosted = aiController.get()) boosted->setSteerRateLimit(boosted->steerRateLimit() - kSteerRateBoost);
}
