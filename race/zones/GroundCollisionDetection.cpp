/*
 * Takes the truck's speed along its own vertical axis as it enters sand and picks a light or heavy
 * response, the heavy one also ending the airborne state that RampJump set.
 */
#include "race/zones/GroundCollisionDetection.h"

#include <cmath>
#include <fmt/format.h>

#include "common/Objects.h"
#include "common/Tags.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/Services.h"
#include "race/PlayerReferences.h"
#include "race/cameras/CinemachineShake.h"
#include "race/zones/RampJump.h"

using namespace engine;

namespace {
void shake(float intensity, float time) {
  if (CinemachineShake::Instance) CinemachineShake::Instance->ShakeCamera(intensity, time);
}
}  // namespace

void GroundCollisionDetection::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::Sand) || !rb) return;
  const float v = std::abs(transform().inverseTransformDirection(rb->velocity()).y);
  Log::info(fmt::format("Down Speed For Shake :::::::::::::::::: {:.2f}", v));
  // A speed of 3 or less does nothing, 4 is light, and exactly 5 already counts as heavy.
  if (v > 3.0f && v < 5.0f) {
    Services::haptics().lightImpact();
    shake(4.0f, 1.5f);
    Log::info("It's a LIGHT impact shake!");
  } else if (v >= 5.0f) {
    Services::haptics().mediumImpact();
    shake(6.0f, 0.4f);
    // Clearing the flag limits the effect to one heavy landing per jump. A light landing leaves it
    // set, so it carries over to the next heavy one.
    if (RampJump::isAirborne) {
      if (PlayerReferences* refs = PlayerReferences::instance.get()) setActive(refs->jumpLandingFx, true);
      RampJump::isAirborne = false;
    }
    Log::info("It's a HEAVY impact shake!");
  }
}
