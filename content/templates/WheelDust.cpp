/*
 * Turns a wheel's spin into a dust emission rate: it pairs the particle system on its own object
 * with the wheel on the parent, and does nothing if either is absent.
 */
#include "content/templates/WheelDust.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/WheelController.h"

namespace content::trucks {

void WheelDust::follow() {
  auto* dust = gameObject().getComponent<engine::ParticleSystem>();
  const engine::Transform* up = transform().parent();
  const auto* wheel = up ? up->gameObject().getComponent<engine::WheelController>() : nullptr;
  if (!dust || !wheel) return;
  // Rolling speed from the wheel's turn rate: rpm / 60 turns a second of 2 pi r each.
  const float speed = std::abs(wheel->rpm()) / 60.0f * 6.2831853f * wheel->radius;
  // With the defaults, a wheel of 0.5 m radius at 76 rpm rolls at about 4 m/s, a share of 0.5, so
  // 9 puffs a second.
  const float share = fullSpeed > 0.0f ? std::clamp(speed / fullSpeed, 0.0f, 1.0f) : 1.0f;
  const float full = std::isfinite(fullRate) ? std::max(fullRate, 0.0f) : 0.0f;
  dust->emissionRate = wheel->grounded() && std::isfinite(share) ? full * share : 0.0f;
}

}  // namespace content::trucks
