/*
 * On start, turns the speed set on the track into the target speed the driver compares with: 50
 * gives 10. A non-finite speed leaves targetSpeed alone.
 */
#include "race/ai/NWH_AIBrakeZone.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"

using namespace engine;

void NWH_AIBrakeZone::onStart() {
  if (!isFinite(speed)) {
    Log::warning(fmt::format("Brake zone '{}' has no usable speed; it keeps target speed {}", gameObject().name,
                             targetSpeed));
    return;
  }
  targetSpeed = speed / 5.0f;
  Log::info(fmt::format("New Target Speed !!!!!!!!!!!!!!!!!!!!!!!!!!!! {}", targetSpeed));
}
