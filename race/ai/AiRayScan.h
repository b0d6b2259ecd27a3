#pragma once
// The driver's seven obstacle rays and the steering correction they give.
#include <array>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ai {

struct RaySettings {
  float raycastLength = 20.0f;
  float raycastAngle = 30.0f;
  float sideRaycastLength = 10.0f;
  engine::LayerMask obstacleLayers = engine::kAllLayers;
  float raycastHeight = 0.0f;  // along the driver's up axis
  engine::LayerMask groundLayers = 0;  // end a ray without counting as a hit
};

struct RayScanResult {
  float rayInput = 0.0f;  // -1..1, negative steers left
  bool raycasting = false;
  bool ignoreWaypointNow = false;
};

constexpr int kRayCount = 7;

// Whole-degree angles in casting order: centre, the right pair, the left pair, then the two sides.
std::array<int, kRayCount> rayAngles(float raycastAngle);

// In chase mode a hit counts only when there is a target and the hit is not part of it, so the
// driver rams its quarry instead of swerving round it.
struct ChaseRule {
  bool active = false;
  const engine::Transform* target = nullptr;
};

// One correction term: a close hit pushes away from its side; a hit at the far end adds nothing.
float rayCorrection(int angle, float hitDistance, float rayLength);

RayScanResult scanRays(const engine::Transform& driver, const RaySettings& settings, ChaseRule chase);

}  // namespace ai
