#pragma once
// The opponent's AI driver. It sits on the truck root beside the vehicle controller and drives only
// by writing the vehicle's input handler. It runs while that handler's automatic-input flag is off.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "race/ai/AiDemands.h"
#include "race/ai/AiRayScan.h"
#include "race/ai/NWH_AIBrakeZone.h"
#include "race/ai/NWH_AIWaypointsContainer.h"

namespace engine {
class NavAgent;
class VehicleController;
}  // namespace engine

class NWH_AICarController : public engine::Behaviour {
 public:
  enum class NavigationMode : int { FollowWaypoints = 0, ChaseTarget = 1, FollowTarget = 2 };

  NWH_AICarController();

  engine::Ref<NWH_AIWaypointsContainer> waypointsContainer;
  int currentWaypointIndex = 0;
  std::string targetTag = "Player";
  NavigationMode navigationMode = NavigationMode::FollowWaypoints;
  float raycastLength = 20.0f;
  float raycastAngle = 30.0f;
  float sideRaycastLength = 10.0f;
  engine::LayerMask obstacleLayers = engine::kAllLayers;
  // Drivable surfaces (road, ramp tops): a ray ends where it meets one, but the hit is no obstacle.
  // So the rays neither swerve off the road ahead nor see through a ramp to the face behind it.
  engine::LayerMask groundLayers = 0;
  bool useRaycasts = true;
  // Lifts the rays' start above the driver's position; truck roots sit at ground level, where rays
  // would graze the track. 0 starts them at the driver's position.
  float raycastHeight = 0.0f;

  float steerInput = 0.0f;
  float throttleInput = 0.0f;
  float brakeInput = 0.0f;
  float handbrakeInput = 0.0f;
  bool limitSpeed = false;
  float maximumSpeedEditor = 50.0f;
  float maximumSpeed = 100.0f;
  bool smoothedSteer = true;
  int lap = 0;
  bool stopAfterLap = false;
  int stopLap = 10;
  bool ignoreWaypointNow = false;
  int detectorRadius = 200;
  int stopFollowDistance = 30;

  std::vector<engine::Ref<engine::Transform>> targetsInZone;
  std::vector<engine::Ref<NWH_AIBrakeZone>> brakeZones;
  engine::Ref<engine::Transform> targetChase;
  engine::Ref<NWH_AIBrakeZone> targetBrake;

  // The vehicle controller on this object or its nearest ancestor, cached while it lives.
  engine::VehicleController* CarController();
  // The agent on the child "Navigator"; null before wake or once it is gone.
  engine::NavAgent* Navigator() const;
  // Backing out of a stop; for watchers such as race tests and cameras.
  bool reversing() const { return reversingNow; }
  // What the seven obstacle rays are cast with.
  ai::RaySettings raySettings() const;

  void onWake() override;
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
  void onPhysicsStep() override;

 private:
  bool idle();  // the automatic-input flag is on, or there is no vehicle to drive
  void setAutoInputOff();
  void CheckTargets();
  void CheckBrakeZones();
  engine::Ref<engine::Transform> GetClosestEnemy(const std::vector<engine::Ref<engine::Transform>>& targets) const;
  engine::Ref<NWH_AIBrakeZone> GetClosestBrakeZone(const std::vector<engine::Ref<NWH_AIBrakeZone>>& zones) const;
  void FixedRaycasts();
  void Navigation();
  void CheckReset();
  void FeedNWH();
  void Stop();

  // Navigation's parts.
  float agentSteering();
  void startTurnWatch();
  void watchTurn();
  void steerAgentTo(engine::Vec3 destination);
  bool followWaypoints(float speed, float limiter, float steer);
  bool inBrakeZone(float speed) const;
  void setDemands(const ai::Demands& d);
  ai::Demands demands() const;
  float distanceTo(const engine::Transform& t) const;
  void warnOnce(bool& flag, const std::string& text);

  engine::Ref<engine::VehicleController> _carController;
  float rayInput = 0.0f;
  bool raycasting = false;
  float resetTime = 0.0f;
  bool reversingNow = false;
  bool updateTargets = false;
  float lastUpdatedTargets = 0.0f;
  engine::Ref<engine::NavAgent> navigator;

  engine::Vec3 destination_{0.0f};  // where navigation last sent the agent, on the mesh or not
  bool hasDestination_ = false;
  float turnSide_ = 0.0f;  // turning round to a way behind: +1 right, -1 left; 0 while it lies ahead
  engine::Vec3 turnWatchFrom_{0.0f, 0.0f, 1.0f};  // the heading the latest look at the turn began with
  float turnWatchTime_ = 0.0f;
  // A turn round that swings the truck less than this in this long is stuck on that side.
  static constexpr float kTurnWatchSeconds = 3.0f;
  static constexpr float kTurnWatchDegrees = 25.0f;
  bool warnedNoVehicle_ = false;
  bool warnedIndex_ = false;
  bool warnedFollowDistance_ = false;
  bool warnedRadius_ = false;
};
