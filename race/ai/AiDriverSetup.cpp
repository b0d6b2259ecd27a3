/*
 * Tags the truck if asked, then adds the driver component and copies the settings into its public
 * fields. The driver goes on the root itself, because its ray filter compares a hit's root with
 * the driver's own object.
 */
#include "race/ai/AiDriverSetup.h"

#include "common/Tags.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/VehicleController.h"

using namespace engine;

namespace ai {
namespace {

// Visits the whole subtree but tags only objects that carry a collider.
void tagColliders(GameObject& o) {
  if (o.getComponent<Collider>()) o.tag = tags::AITruck;
  for (Transform* c : o.transform().children()) tagColliders(c->gameObject());
}

}  // namespace

NWH_AICarController* addAiDriver(GameObject& truckRoot, const AiDriverSettings& s) {
  if (!truckRoot.getComponent<VehicleController>())
    Log::warning("addAiDriver: '" + truckRoot.name + "' has no vehicle controller; the driver will idle");
  if (s.tagAsOpponent) {
    truckRoot.tag = tags::AITruck;
    tagColliders(truckRoot);
  }
  auto* d = truckRoot.addComponent<NWH_AICarController>();
  d->navigationMode = s.navigationMode;
  d->limitSpeed = s.limitSpeed;
  d->maximumSpeedEditor = s.maximumSpeedEditor;
  // 100 gives a limit of 20. Without limitSpeed the driver keeps its own default maximumSpeed,
  // which Navigation still uses for its limiter.
  if (s.limitSpeed) d->maximumSpeed = s.maximumSpeedEditor / 5.0f;
  d->raycastLength = s.raycastLength;
  d->raycastAngle = s.raycastAngle;
  d->sideRaycastLength = s.sideRaycastLength;
  d->raycastHeight = s.raycastHeight;
  // The rays leave out this layer, so objects put on it cannot push the steering.
  d->obstacleLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
  d->groundLayers = s.groundLayers;
  d->useRaycasts = s.useRaycasts;
  d->smoothedSteer = s.smoothedSteer;
  d->currentWaypointIndex = s.currentWaypointIndex;
  d->detectorRadius = s.detectorRadius;
  d->stopFollowDistance = s.stopFollowDistance;
  d->targetTag = s.targetTag;
  return d;
}

}  // namespace ai
