/*
 * Senses on frames and drives on physics steps. onFrame refreshes the lists of targets and brake
 * zones and picks the nearest of each. onPhysicsStep casts the rays, turns the destination and the
 * ray push into demands, checks whether the truck is stuck and writes the result to the vehicle's
 * input. The steps pass their results on through member fields such as the four demands, rayInput,
 * turnSide_ and reversingNow, so their order matters.
 */
#include "race/ai/NWH_AICarController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleInput.h"
#include "race/ai/AiLevelTuning.h"
#include "race/ai/AiTargets.h"

using namespace engine;

NWH_AICarController::NWH_AICarController() = default;

VehicleController* NWH_AICarController::CarController() {
  if (VehicleController* cached = _carController.get()) return cached;
  VehicleController* found = gameObject().getComponentInParent<VehicleController>();
  _carController = Ref<VehicleController>(found);
  return found;
}

NavAgent* NWH_AICarController::Navigator() const { return navigator.get(); }

// Each warning has its own flag, so a fault that lasts is logged once and not on every step.
void NWH_AICarController::warnOnce(bool& flag, const std::string& text) {
  if (flag) return;
  flag = true;
  Log::warning(text);
}

// Both update callbacks ask this first. Navigation, CheckReset and FeedNWH rely on it and use the
// vehicle and its input without a null check.
bool NWH_AICarController::idle() {
  VehicleController* car = CarController();
  if (!car || !car->input()) {
    warnOnce(warnedNoVehicle_, "AI driver on '" + gameObject().name + "' has no vehicle to drive");
    return true;
  }
  return car->input()->autoInput();
}

void NWH_AICarController::setAutoInputOff() {
  if (VehicleController* car = CarController())
    if (VehicleInput* in = car->input()) in->setAutoInput(false);
}

void NWH_AICarController::onWake() {
  if (!waypointsContainer)
    if (auto* found = findObjectOfType<NWH_AIWaypointsContainer>()) waypointsContainer = Ref<NWH_AIWaypointsContainer>(found);
  // The tuning sits on the container's object, so it can be read only after the container has been
  // found.
  if (waypointsContainer)
    if (const auto* tuning = waypointsContainer->gameObject().getComponent<AiLevelTuning>()) tuning->applyTo(*this);

  GameObject& holder = createObject("Navigator", &transform());
  holder.transform().setLocalPosition(Vec3(0.0f));
  holder.transform().setLocalRotation(kIdentity);
  NavAgent* agent = holder.addComponent<NavAgent>();
  // The agent only supplies a direction. Speed 1 keeps its velocity on the scale of the unit
  // heading agentSteering falls back on, and the huge turn rate and acceleration let it change
  // direction almost at once.
  agent->setRadius(1.0f);
  agent->setSpeed(1.0f);
  agent->setAngularSpeed(100000.0f);
  agent->setAcceleration(100000.0f);
  agent->setHeight(1.0f);
  agent->setAvoidancePriority(0);
  navigator = Ref<NavAgent>(agent);
}

// Both hand the input to code: on enable to this driver, on disable to whoever takes over.
void NWH_AICarController::onEnable() { setAutoInputOff(); }
void NWH_AICarController::onDisable() { setAutoInputOff(); }

void NWH_AICarController::onFrame() {
  if (idle()) return;
  // Derived again each frame, so a change to maximumSpeedEditor takes effect while driving.
  if (limitSpeed) maximumSpeed = maximumSpeedEditor / 5.0f;
  // Puts the agent back one unit ahead of the truck, so that it does not travel its path on its
  // own.
  if (NavAgent* agent = navigator.get()) agent->transform().setLocalPosition({0.0f, 0.0f, 1.0f});
  CheckTargets();
  CheckBrakeZones();
  // Scans the surroundings about once a second: the flag raised here is used up by CheckTargets on
  // the next frame, which also clears the timer. The first scan therefore comes about a second
  // after the start.
  if (!updateTargets) lastUpdatedTargets += Time::deltaTime();
  if (lastUpdatedTargets >= 1.0f) updateTargets = true;
}

void NWH_AICarController::onPhysicsStep() {
  if (idle()) return;
  if (useRaycasts) FixedRaycasts();
  Navigation();
  // Runs after Navigation, so a change of reversingNow shapes the demands from the next step on.
  CheckReset();
  FeedNWH();
}

// --- Sensing ---------------------------------------------------------------------------------

void NWH_AICarController::CheckTargets() {
  // The target list is pruned and the nearest target chosen only with a scan, so targetChase can
  // be about a second old. Brake zones are pruned and chosen anew each frame.
  if (!updateTargets) return;
  updateTargets = false;
  lastUpdatedTargets = 0.0f;

  const Vec3 centre = transform().position();
  const float radius = static_cast<float>(detectorRadius);
  if (radius <= 0.0f) warnOnce(warnedRadius_, "AI driver: detectorRadius must be above 0; the scan finds nothing");
  if (radius > 0.0f) {
    for (Collider* c : Physics::overlapSphere(centre, radius)) {
      // Targets are matched by the tag of their root and stored as that root, so a truck with many
      // colliders is listed once. A brake zone must sit on the collider's own object.
      Transform& root = c->transform().root();
      if (root.gameObject().tag == targetTag && !ai::containsEntry(targetsInZone, &root))
        targetsInZone.emplace_back(&root);
      if (auto* zone = c->gameObject().getComponent<NWH_AIBrakeZone>(); zone && !ai::containsEntry(brakeZones, zone))
        brakeZones.emplace_back(zone);
    }
  }
  // Entries are kept a tenth beyond the scan radius, 220 for a radius of 200, so one at the edge
  // does not drop in and out.
  ai::pruneEntries(targetsInZone, centre, radius * 1.1f);
  targetChase = GetClosestEnemy(targetsInZone);
}

void NWH_AICarController::CheckBrakeZones() {
  ai::pruneEntries(brakeZones, transform().position(), static_cast<float>(detectorRadius) * 1.1f);
  targetBrake = GetClosestBrakeZone(brakeZones);
}

Ref<Transform> NWH_AICarController::GetClosestEnemy(const std::vector<Ref<Transform>>& targets) const {
  return ai::closestEntry(targets, transform().position());
}

Ref<NWH_AIBrakeZone> NWH_AICarController::GetClosestBrakeZone(const std::vector<Ref<NWH_AIBrakeZone>>& zones) const {
  return ai::closestEntry(zones, transform().position());
}

ai::RaySettings NWH_AICarController::raySettings() const {
  return {raycastLength, raycastAngle, sideRaycastLength, obstacleLayers, raycastHeight, groundLayers};
}

void NWH_AICarController::FixedRaycasts() {
  // Only chase mode spares the target; when following, the target counts as an obstacle like
  // others.
  const ai::ChaseRule chase{navigationMode == NavigationMode::ChaseTarget, targetChase.get()};
  const ai::RayScanResult r = ai::scanRays(transform(), raySettings(), chase);
  rayInput = r.rayInput;
  raycasting = r.raycasting;
  ignoreWaypointNow = r.ignoreWaypointNow;
}

// --- Navigation ------------------------------------------------------------------------------

ai::Demands NWH_AICarController::demands() const { return {steerInput, throttleInput, brakeInput, handbrakeInput}; }

void NWH_AICarController::setDemands(const ai::Demands& d) {
  steerInput = d.steer;
  throttleInput = d.throttle;
  brakeInput = d.brake;
  handbrakeInput = d.handbrake;
}

void NWH_AICarController::Stop() { setDemands(ai::stopped()); }

float NWH_AICarController::distanceTo(const Transform& t) const {
  return glm::distance(transform().position(), t.position());
}

// The agent's desired velocity, unless it has no use: off the mesh or without a path it reports
// nothing, and across a jump the mesh breaks so its partial path can lead back the way the truck came.
// Then the driver heads straight for where it is going. A way that lies behind takes full lock towards
// its side: its sideways part alone is near 0 straight behind, and the truck would drive away from it.
float NWH_AICarController::agentSteering() {
  NavAgent* agent = navigator.get();
  Vec3 heading = agent ? agent->desiredVelocity() : Vec3(0.0f);
  if (hasDestination_) {
    const Vec3 toDestination = destination_ - transform().position();
    // The agent's heading is useless when it is nearly zero or points more than 90 degrees away
    // from the destination. A missing agent gives a zero heading and lands here too.
    const bool useless = glm::dot(heading, heading) < 1e-6f || glm::dot(heading, toDestination) < 0.0f;
    // With the truck almost on the destination there is no direction to normalise, so the heading
    // stays as it is.
    if (useless && glm::dot(toDestination, toDestination) > 1e-6f) heading = glm::normalize(toDestination);
  }
  const Vec3 local = transform().inverseTransformDirection(heading);
  // Once the way lies ahead again the side becomes 0, which ends the turn.
  const float side = local.z < 0.0f ? ai::behindSteer(local.x, turnSide_, rayInput) : 0.0f;
  // Starting, ending or switching a turn restarts the watch, so each side gets its full time.
  if (side != turnSide_) startTurnWatch();
  turnSide_ = side;
  if (turnSide_ != 0.0f) watchTurn();
  // watchTurn may just have flipped the side, so the field is read again here.
  return turnSide_ != 0.0f ? turnSide_ : ai::agentSteer(local.x);
}

void NWH_AICarController::startTurnWatch() {
  turnWatchFrom_ = transform().forward();
  turnWatchTime_ = 0.0f;
}

// A turn round that does not come about, pinned or scraping along a wall on the side it turns to,
// tries the other way; forwards and backing out alike, a turn under way swings the nose round.
void NWH_AICarController::watchTurn() {
  turnWatchTime_ += Time::deltaTime();
  if (turnWatchTime_ < kTurnWatchSeconds) return;
  const Vec3 now = transform().forward();
  // The cross product along the up axis is the sine of the angle swung, and the side makes it
  // positive for a swing the right way. A swing of 30 degrees gives 0.5, above the 0.42 of 25
  // degrees, and the turn goes on; 10 degrees gives 0.17 and the side flips.
  const float turned = glm::dot(glm::cross(turnWatchFrom_, now), transform().up()) * turnSide_;
  // The flipped side lasts, because behindSteer holds the side of a turn already under way.
  if (turned < std::sin(glm::radians(kTurnWatchDegrees))) turnSide_ = -turnSide_;
  startTurnWatch();
}

void NWH_AICarController::steerAgentTo(Vec3 destination) {
  // A non-finite destination leaves the previous one in force.
  if (!isFinite(destination)) return;
  destination_ = destination;
  hasDestination_ = true;
  if (NavAgent* agent = navigator.get(); agent && agent->isOnNavMesh()) agent->setDestination(destination);
}

bool NWH_AICarController::inBrakeZone(float speed) const {
  const NWH_AIBrakeZone* zone = targetBrake.get();
  return zone && distanceTo(zone->transform()) < zone->distance && speed > zone->targetSpeed;
}

// False when the driver stopped; otherwise the demands are set up for the common tail.
bool NWH_AICarController::followWaypoints(float speed, float limiter, float steer) {
  if (!waypointsContainer) {
    Log::error("Waypoints Container Couldn't Found!");
    Stop();
    return false;
  }
  const auto& list = waypointsContainer->waypoints;
  if (list.empty()) {
    Log::error("Waypoints Container Doesn't Have Any Waypoints!");
    Stop();
    return false;
  }
  if (stopAfterLap && lap >= stopLap) {
    Stop();
    return false;
  }
  const int count = static_cast<int>(list.size());
  if (currentWaypointIndex < 0 || currentWaypointIndex >= count) {
    warnOnce(warnedIndex_, "AI driver: waypoint index " + std::to_string(currentWaypointIndex) +
                               " is outside the list of " + std::to_string(count) + "; starting at 0");
    currentWaypointIndex = 0;
  }
  auto advance = [&] {
    // With five waypoints, passing index 4 goes back to 0 and adds a lap.
    if (++currentWaypointIndex >= count) {
      currentWaypointIndex = 0;
      ++lap;
    }
  };

  const NWH_Waypoint* w = list[static_cast<std::size_t>(currentWaypointIndex)].get();
  if (!w) {
    // A waypoint removed from the track counts as passed.
    advance();
    // The truck gets stopped demands for this step only; the next one looks at the entry after the
    // gap.
    Stop();
    return false;
  }
  const float d = distanceTo(w->transform());
  steerAgentTo(w->transform().position());
  // On reaching a waypoint the agent is sent on to the next in the same step. An empty next entry
  // is left for the following step to skip.
  if (d != 0.0f && d < w->radius) {
    advance();
    if (const NWH_Waypoint* next = list[static_cast<std::size_t>(currentWaypointIndex)].get())
      steerAgentTo(next->transform().position());
  }
  // Waypoints still count as passed while backing out, but the demands are left to the common
  // tail.
  if (reversingNow) return true;

  const NWH_Waypoint* current = list[static_cast<std::size_t>(currentWaypointIndex)].get();
  const float r = current ? current->radius : w->radius;
  ai::Demands out = demands();
  ai::approachWaypoint(out, speed, limiter, d, r, w->targetSpeed);
  ai::turnPenalty(out, speed, steer);
  setDemands(out);
  return true;
}

void NWH_AICarController::Navigation() {
  VehicleController* car = CarController();
  const float speed = ai::finiteOrZero(car->signedSpeed());
  // Steers by the destination set in an earlier step, as steerAgentTo runs further down. On the
  // first step there is none, and the agent's own velocity is all there is.
  const float s = agentSteering();
  const float limiter = ai::speedLimiter(speed, maximumSpeed);

  switch (navigationMode) {
    case NavigationMode::FollowWaypoints:
      if (!followWaypoints(speed, limiter, s)) return;
      break;
    case NavigationMode::ChaseTarget:
    case NavigationMode::FollowTarget: {
      const Transform* target = targetChase.get();
      if (!target) {
        Stop();
        return;
      }
      steerAgentTo(target->position());
      // Leaves the switch, not the method: the common tail still has to apply its reversing rules.
      if (reversingNow) break;
      ai::Demands out = demands();
      if (navigationMode == NavigationMode::ChaseTarget) {
        ai::chaseTarget(out, limiter);
        ai::turnPenalty(out, speed, s);
      } else {
        if (stopFollowDistance <= 0)
          warnOnce(warnedFollowDistance_, "AI driver: stopFollowDistance must be above 0; following gives no throttle");
        ai::followTarget(out, limiter, distanceTo(*target), static_cast<float>(stopFollowDistance));
        ai::turnPenalty(out, speed, s);
        // Comes after the turn penalty, so small demands the penalty leaves behind are dropped as
        // well.
        ai::followDeadBand(out);
      }
      setDemands(out);
      break;
    }
    default:
      Stop();
      return;
  }

  // Reached only when the mode did not stop the truck; after Stop the early returns keep the tail
  // from changing the stopped demands.
  ai::Demands out = demands();
  ai::commonTail(out, {speed, s, rayInput, ignoreWaypointNow, reversingNow, inBrakeZone(speed), turnSide_ != 0.0f});
  setDemands(out);
}

// --- Stuck check and feed --------------------------------------------------------------------

void NWH_AICarController::CheckReset() {
  // A truck that has closed up to the target it follows is meant to stand there, so it is not
  // treated as stuck.
  if (const Transform* target = targetChase.get();
      target && navigationMode == NavigationMode::FollowTarget && distanceTo(*target) < static_cast<float>(stopFollowDistance)) {
    reversingNow = false;
    resetTime = 0.0f;
    return;
  }
  VehicleController* car = CarController();
  const float speed = ai::finiteOrZero(car->signedSpeed());
  const Rigidbody* body = car->rigidbody();
  const float forward = body ? transform().inverseTransformDirection(body->velocity()).z : 0.0f;
  // Slow time adds up and is not cleared by a short burst of moderate speed: 1.5 seconds slow, a
  // spell at 10 and another 0.5 seconds slow start the backing out.
  if (speed <= 5.0f && forward <= 1.0f) resetTime += Time::deltaTime();
  // Backing out keeps the signed speed low, so the timer runs on from 2 to 4 seconds and the truck
  // reverses for about two seconds. Reaching a speed of 25 ends it early.
  if (resetTime >= 2.0f) reversingNow = true;
  if (resetTime >= 4.0f || speed >= 25.0f) {
    reversingNow = false;
    resetTime = 0.0f;
  }
}

void NWH_AICarController::FeedNWH() {
  VehicleController* car = CarController();
  VehicleInput* in = car->input();
  const float speed = ai::finiteOrZero(car->signedSpeed());
  // Limits the final throttle, whatever the mode and the common tail made of it. The limiter is 1
  // when rolling backwards, so it does not weaken backing out.
  const float throttle = limitSpeed ? throttleInput * ai::speedLimiter(speed, maximumSpeed) : throttleInput;
  in->setThrottle(ai::finiteOrZero(throttle));
  in->setSteering(ai::feedSteering(in->steering(), steerInput, Time::deltaTime(), smoothedSteer));
  in->setBrakes(ai::finiteOrZero(brakeInput));
}
