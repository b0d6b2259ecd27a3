/*
 * Overwrites three of the driver's fields with the level's values, one by one, so a bad value
 * loses only its own field.
 */
#include "race/ai/AiLevelTuning.h"

#include <cmath>

#include "engine/core/Log.h"
#include "race/ai/NWH_AICarController.h"

namespace {
void take(float& field, float value, const char* name) {
  if (std::isfinite(value) && value > 0.0f) {
    field = value;
    return;
  }
  engine::Log::warning(std::string("AI level tuning: ") + name + " is not a positive number; the truck keeps " +
                       std::to_string(field));
}
}  // namespace

void AiLevelTuning::applyTo(NWH_AICarController& driver) const {
  take(driver.maximumSpeedEditor, values.maximumSpeedEditor, "maximumSpeedEditor");
  take(driver.raycastLength, values.raycastLength, "raycastLength");
  take(driver.sideRaycastLength, values.sideRaycastLength, "sideRaycastLength");
  // The limit is derived from the field just taken, so it must follow the takes: 100 gives 20.
  if (driver.limitSpeed) driver.maximumSpeed = driver.maximumSpeedEditor / 5.0f;
}
