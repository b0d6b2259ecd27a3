#pragma once
// The parent of a track's waypoints; collects them in driving order.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "race/ai/NWH_Waypoint.h"

class NWH_AIWaypointsContainer : public engine::Behaviour {
 public:
  std::vector<engine::Ref<NWH_Waypoint>> waypoints;

  void onStart() override;
  void onEditorDraw() override;

  // Waypoints on this object and its active descendants, parents before children, siblings in order.
  void collectWaypoints();
};
