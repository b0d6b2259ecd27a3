/*
 * Gathers the waypoints at and below this object into one ordered list and draws them in the
 * editor as a route. The list is a snapshot: a later change in the hierarchy shows only after
 * another collectWaypoints call.
 */
#include "race/ai/NWH_AIWaypointsContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Gizmos.h"

using namespace engine;

void NWH_AIWaypointsContainer::onStart() { collectWaypoints(); }

void NWH_AIWaypointsContainer::collectWaypoints() {
  waypoints.clear();
  for (NWH_Waypoint* w : gameObject().getComponentsInChildren<NWH_Waypoint>(false))
    waypoints.emplace_back(w);
}

void NWH_AIWaypointsContainer::onEditorDraw() {
  std::vector<Vec3> points;
  for (const auto& w : waypoints) {
    // An empty entry is skipped, so the line joins its neighbours directly.
    if (!w) continue;
    const Vec3 p = w->transform().position();
    Gizmos::setColor({0.0f, 1.0f, 1.0f, 0.3f});
    Gizmos::drawSphere(p, 2.0f);
    Gizmos::drawWireSphere(p, w->radius);
    points.push_back(p);
  }
  Gizmos::setColor({0.0f, 1.0f, 0.0f, 1.0f});
  for (std::size_t i = 1; i < points.size(); ++i) Gizmos::drawLine(points[i - 1], points[i]);
  // Closes the lap; with two points this would only retrace the single line already drawn.
  if (points.size() >= 3) Gizmos::drawLine(points.back(), points.front());
}
