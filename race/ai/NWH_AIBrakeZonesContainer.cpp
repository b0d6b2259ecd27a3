/*
 * Puts the listed zone objects on the ignore-raycast layer on wake and draws their boxes in the
 * editor; empty entries are skipped.
 */
#include "race/ai/NWH_AIBrakeZonesContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Gizmos.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

using namespace engine;

void NWH_AIBrakeZonesContainer::onWake() {
  const int layer = Layers::nameToLayer("Ignore Raycast");
  if (layer < 0) {
    Log::error("Brake zones container: no layer named \"Ignore Raycast\"");
    return;
  }
  for (const auto& zone : brakeZones)
    if (zone) zone->gameObject().layer = layer;
}

void NWH_AIBrakeZonesContainer::onEditorDraw() {
  Gizmos::setColor({1.0f, 0.0f, 0.0f, 0.25f});
  for (const auto& zone : brakeZones) {
    if (!zone) continue;
    auto* box = zone->gameObject().getComponent<BoxCollider>();
    if (!box) continue;
    // The matrix carries the zone's place, turn and scale, so the cube itself is drawn at the
    // origin with the unscaled size.
    Gizmos::setMatrix(trs(zone->position(), zone->rotation(), zone->lossyScale()));
    Gizmos::drawCube(Vec3(0.0f), box->size());
  }
  Gizmos::setMatrix(Mat4(1.0f));
}
