/*
 * Draws a unit cube at the local origin, so the object's transform places and sizes it.
 */
#include "race/dev/ColliderGizmoDrawer.h"

#include "engine/core/Gizmos.h"

using namespace engine;

void ColliderGizmoDrawer::onEditorDraw() {
  Gizmos::setColor(gizmoColor);
  Gizmos::setMatrix(transform().localToWorld());
  Gizmos::drawCube(Vec3(0.0f), Vec3(1.0f));
}
