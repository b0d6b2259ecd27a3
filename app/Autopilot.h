#pragma once
// Drives the player's truck along the live level's waypoints through the input axes, so that a race
// runs unattended (--autopilot).
#include "engine/core/Engine.h"

class NWH_AIWaypointsContainer;

namespace app {

class Autopilot final : public engine::Module {
 public:
  void beginFrame() override;

 private:
  NWH_AIWaypointsContainer* liveWaypoints();

  engine::Ref<NWH_AIWaypointsContainer> path_;
  int next_ = 0;
  engine::Ref<engine::GameObject> truck_;
  float stuckFor_ = 0.0f;
  float reverseFor_ = 0.0f;
};

}  // namespace app
