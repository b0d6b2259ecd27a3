/*
 * Casts seven rays from a point one unit ahead of the driver and sums the hits into one steering
 * push. scanRays takes the directions from rayAngles, drops hits that counts rejects and weighs
 * the rest with rayCorrection. Nothing is kept between scans.
 */
#include "race/ai/AiRayScan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Gizmos.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace ai {
namespace {

// Whole degrees, rounded down; out-of-range and NaN angles fall back to straight ahead.
int floorDegrees(float v) {
  if (!std::isfinite(v) || std::fabs(v) > 360.0f) return 0;
  return static_cast<int>(std::floor(v));
}

bool layerIn(int layer, LayerMask mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

bool counts(const RaycastHit& hit, const Transform& driver, ChaseRule chase, LayerMask ground) {
  if (hit.isTrigger) return false;
  const GameObject* object = hit.gameObject.get();
  if (!object || layerIn(object->layer, ground)) return false;
  Transform& hitT = object->transform();
  // The truck's own parts are recognised by their root, which works only with the driver on the
  // root object.
  if (&hitT.root().gameObject() == &driver.gameObject()) return false;
  if (chase.active) return chase.target && !hitT.isChildOf(*chase.target);
  return true;
}

}  // namespace

std::array<int, kRayCount> rayAngles(float raycastAngle) {
  const int outer = floorDegrees(raycastAngle);
  const int inner = floorDegrees(raycastAngle / 3.0f);
  // An angle of 30 gives 0, 10, 30, -30, -10, 90, -90. scanRays relies on the two side rays coming
  // last.
  return {0, inner, outer, -outer, -inner, 90, -90};
}

float rayCorrection(int angle, float hitDistance, float rayLength) {
  if (angle == 0 || !(rayLength > 0.0f) || !std::isfinite(hitDistance)) return 0.0f;
  const float side = angle >= 0 ? 1.0f : -1.0f;
  // A hit on the right at 5 of 20 gives -(1 - 0.25) = -0.75, a push to the left.
  return -side * (1.0f - clamp01(hitDistance / rayLength));
}

RayScanResult scanRays(const Transform& driver, const RaySettings& settings, ChaseRule chase) {
  const std::array<int, kRayCount> angles = rayAngles(settings.raycastAngle);
  const Vec3 forward = driver.forward();
  const Vec3 up = driver.up();
  const float height = std::isfinite(settings.raycastHeight) ? settings.raycastHeight : 0.0f;
  const Vec3 origin = driver.position() + forward + up * height;
  const bool drawing = Gizmos::capturing();
  // The rays start inside the driver's own truck, which they never count: they need not test it.
  const Rigidbody* own = driver.gameObject().getComponentInParent<Rigidbody>();

  RayScanResult out;
  float input = 0.0f;
  for (int i = 0; i < kRayCount; ++i) {
    const int angle = angles[static_cast<std::size_t>(i)];
    const float length = i < 5 ? settings.raycastLength : settings.sideRaycastLength;
    // Written as a negated test so that a NaN length skips the ray too.
    if (!(length > 0.0f) || !std::isfinite(length)) continue;
    const Vec3 dir = angleAxis(static_cast<float>(angle), up) * forward;
    if (drawing) Gizmos::debugLine(origin, origin + dir * length, {1, 1, 1, 1});
    const auto hit = Physics::raycast(origin, dir, length, settings.obstacleLayers | settings.groundLayers, true, own);
    if (!hit || !counts(*hit, driver, chase, settings.groundLayers)) continue;
    out.raycasting = true;
    input += rayCorrection(angle, hit->distance, length);
    if (drawing) Gizmos::debugLine(origin, origin + dir * length, {1, 0, 0, 1});
  }
  // Equal hits on both sides cancel out, and several on one side add up to full lock at most.
  out.rayInput = std::clamp(input, -1.0f, 1.0f);
  // One hit on the right at 8 of 20 gives -0.6 and sets this. A hit of the centre ray alone sets
  // raycasting but leaves the push at 0.
  out.ignoreWaypointNow = out.raycasting && std::fabs(out.rayInput) > 0.5f;
  return out;
}

}  // namespace ai
