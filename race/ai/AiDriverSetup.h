#pragma once
// Fits the AI driver to an opponent truck root made with the vehicle package.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "race/ai/NWH_AICarController.h"

namespace ai {

// Defaults tuned for a fair race: the opponent keeps to about 20 m/s between speed boosts (each adds
// 20 while it lasts), looks far enough ahead to steer round trucks and walls, and never stops after
// a lap count.
struct AiDriverSettings {
  NWH_AICarController::NavigationMode navigationMode = NWH_AICarController::NavigationMode::FollowWaypoints;
  bool limitSpeed = true;
  float maximumSpeedEditor = 100.0f;  // gives a speed limit of 20
  float raycastLength = 20.0f;
  float raycastAngle = 30.0f;
  float sideRaycastLength = 6.0f;
  float raycastHeight = 1.0f;  // about the chassis centre of the standard truck
  // Layers of drivable surfaces: they end a ray but are no obstacle.
  engine::LayerMask groundLayers = 0;
  bool useRaycasts = true;
  bool smoothedSteer = true;
  int currentWaypointIndex = 0;
  int detectorRadius = 200;
  int stopFollowDistance = 30;
  std::string targetTag = "Player";
  // Tags the root and every object below it that carries a collider "AITruck", so the finish, the
  // track zones and the boosts recognise the opponent.
  bool tagAsOpponent = true;
};

// Adds and configures the driver on `truckRoot` (which must carry the vehicle controller); returns it.
// Called from the opponent truck templates.
NWH_AICarController* addAiDriver(engine::GameObject& truckRoot, const AiDriverSettings& settings = {});

}  // namespace ai
