/*
 * Raises an AI truck's top speed and engine power when it enters the zone, and takes the same
 * amounts back after a delay. The trigger handler checks the truck, stores it and starts the
 * routine that later undoes the change. Once a truck has been accepted, the zone ignores further
 * contacts.
 */
#include "race/ai/NWH_SpeedBoost.h"

#include "common/Tags.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/VehicleController.h"
#include "race/ai/NWH_AICarController.h"

using namespace engine;

void NWH_SpeedBoost::onTriggerEnter(Collider& other) {
  if (isTriggerDone || !other.gameObject().compareTag(tags::AITruck)) return;
  GameObject& root = other.transform().root().gameObject();
  auto* driver = root.getComponent<NWH_AICarController>();
  auto* vehicle = root.getComponent<VehicleController>();
  if (!driver || !vehicle) {
    // Stays armed for a truck that can take the boost.
    Log::warning("Speed boost: '" + root.name + "' has no AI driver or vehicle controller");
    return;
  }
  isTriggerDone = true;
  aiScript = Ref<NWH_AICarController>(driver);
  aiController = Ref<VehicleController>(vehicle);
  // Added to the current value, not set, so boosts from two zones stack: +200 together, +100 once
  // the first one ends.
  driver->maximumSpeedEditor += kSpeedEditorBoost;
  vehicle->setMaxPower(vehicle->maxPower() + kPowerBoost);
  startRoutine(ResetSpeedBoost());
}

Routine NWH_SpeedBoost::ResetSpeedBoost() {
  // Its own copies, so a second hit elsewhere cannot redirect what this zone takes back.
  const Ref<NWH_AICarController> driver = aiScript;
  const Ref<VehicleController> vehicle = aiController;
  co_await Seconds(speedBoostDurationInSec);
  // Tested after the wait because the truck can be gone by then. Subtracting the constant keeps
  // changes others made meanwhile.
  if (driver) driver->maximumSpeedEditor -= kSpeedEditorBoost;
  if (vehicle) vehicle->setMaxPower(vehicle->maxPower() - kPowerBoost);
}
