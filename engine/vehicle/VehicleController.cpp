/*
 * Turns driver input into forces on one rigid body. Each physics step moves the steering angle,
 * lets updateGearbox() sort the pedals into drive and brake, then runs suspension() on all wheels
 * before tyre() on any, because tyres need the wheel's load and the number of wheels on the
 * ground. The results stay in each WheelController's private fields, from which placeVisual()
 * poses the mesh.
 */
#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/EngineSound.h"
#include "engine/vehicle/VehicleInput.h"
#include "engine/vehicle/WheelController.h"

namespace engine {

namespace {
// Fifth gear starts at 4 * 6.5 = 26 m/s, and from 32.5 m/s on the rpm stays at its maximum.
constexpr int kForwardGears = 5;
constexpr float kGearSpan = 6.5f;  // m/s covered by each forward gear
// Lateral slip is taken out over a few steps rather than at once, which keeps the tyres calm.
constexpr float kLateralStiffness = 0.6f;
// Tyre forces act part of the way up towards the centre of mass, so turns lean the truck less.
constexpr float kRollLift = 0.5f;
}  // namespace

// The finite test is needed because NaN would pass the comparison with 0. A rejected value leaves
// the old one in force.
void VehicleController::setMaxPower(float kw) {
  if (!std::isfinite(kw) || kw < 0.0f) {
    Log::warning(fmt::format("Maximum power on \"{}\" must be 0 or more; ignored", gameObject().name));
    return;
  }
  maxPower_ = kw;
}

void VehicleController::setSteerRateLimit(float degPerSecond) {
  if (!std::isfinite(degPerSecond) || degPerSecond < 0.0f) {
    Log::warning(fmt::format("Steering rate limit on \"{}\" must be 0 or more; ignored", gameObject().name));
    return;
  }
  steerRateLimit_ = degPerSecond;
}

// Only the flag changes here; rpm_ and the drive force follow at the next physics step.
void VehicleController::startEngine() { engineRunning_ = true; }
void VehicleController::stopEngine() { engineRunning_ = false; }

// Sideways and vertical motion drop out of the projection, so a truck sliding broadside reads near
// 0.
float VehicleController::signedSpeed() const {
  const Rigidbody* rb = body_.get();
  return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.0f;
}

float VehicleController::speed() const {
  const Rigidbody* rb = body_.get();
  return rb ? glm::length(rb->velocity()) : 0.0f;
}

Rigidbody* VehicleController::rigidbody() const { return body_.get(); }
VehicleInput* VehicleController::input() const { return input_.get(); }
EngineSound* VehicleController::engineSound() const { return sound_.get(); }

// Null means either an index outside 0..3 or a wheel that was not found, so callers must check.
WheelController* VehicleController::wheel(int index) const {
  if (index < 0 || index >= 4) return nullptr;
  return wheels_[static_cast<std::size_t>(index)].get();
}

int VehicleController::groundedWheels() const {
  int n = 0;
  for (auto& w : wheels_)
    if (w && w->grounded()) ++n;
  return n;
}

// Runs in onWake and again in onStart, so parts added between the two are picked up; later
// additions are not. A wheel's index comes from its name's place in kWheelNames, which must match
// the Wheel enum.
void VehicleController::findParts() {
  body_ = Ref<Rigidbody>(getComponent<Rigidbody>());
  input_ = Ref<VehicleInput>(getComponent<VehicleInput>());
  sound_ = Ref<EngineSound>(gameObject().getComponentInChildren<EngineSound>(true));
  for (int i = 0; i < 4; ++i) {
    Transform* t = transform().find(kWheelNames[i]);
    WheelController* w = t ? t->gameObject().getComponent<WheelController>() : nullptr;
    wheels_[static_cast<std::size_t>(i)] = Ref<WheelController>(w);
  }
}

void VehicleController::onWake() { findParts(); }

void VehicleController::onStart() {
  findParts();
  if (!body_) Log::warning(fmt::format("Vehicle \"{}\" has no rigid body; it will not drive", gameObject().name));
  for (int i = 0; i < 4; ++i)
    if (!wheels_[static_cast<std::size_t>(i)])
      Log::warning(fmt::format("Vehicle \"{}\" has no wheel \"{}\"", gameObject().name, kWheelNames[i]));
  if (startEngineOnStart) startEngine();
}

void VehicleController::updateGearbox(float throttleIn, float brakeIn, float forward, float& drive, float& brake) {
  // Braking at a standstill selects reverse; throttle at a standstill selects first again.
  if (gear_ >= 0 && brakeIn > 0.1f && throttleIn < 0.1f && forward < 0.5f) gear_ = -1;
  // The two throttle tests exclude each other, so one call cannot select reverse and undo it
  // again.
  if (gear_ < 0 && throttleIn > 0.1f && forward > -0.5f) gear_ = 1;
  if (gear_ < 0) {
    // In reverse the pedals swap roles: the brake pedal drives and the throttle brakes.
    drive = -brakeIn;
    brake = throttleIn;
    rpm_ = minRpm() + (maxRpm() - minRpm()) * std::clamp(-forward / std::max(reverseSpeed, 0.1f), 0.0f, 1.0f);
  } else {
    drive = throttleIn;
    brake = brakeIn;
    // Rolling backwards in a forward gear counts as speed 0, which gives first.
    gear_ = 1 + std::clamp(static_cast<int>(std::max(forward, 0.0f) / kGearSpan), 0, kForwardGears - 1);
    const float inGear = (std::max(forward, 0.0f) - kGearSpan * static_cast<float>(gear_ - 1)) / kGearSpan;
    rpm_ = minRpm() + (maxRpm() - minRpm()) * std::clamp(inGear, 0.0f, 1.0f);
  }
  // Revving at a standstill.
  rpm_ = std::max(rpm_, minRpm() + (maxRpm() - minRpm()) * 0.3f * std::abs(drive));
  if (!engineRunning_) rpm_ = 0.0f;
}

// Casts a ray from the mount and turns the shortfall from full reach into a spring force. With a
// reach of 0.95 m and ground at 0.8 m, the squeeze is 0.15 m, or 6750 N from a 45000 N/m spring
// before damping.
void VehicleController::suspension(WheelController& w, Rigidbody& rb) {
  const Vec3 up = transform().up();
  const Vec3 mount = w.transform().position();
  const float reach = w.suspensionLength + w.radius;
  // Cleared first so a wheel leaving the ground keeps no old load. The hit point and normal do
  // keep their last values and count only while grounded_ is true.
  w.grounded_ = false;
  w.load_ = 0.0f;
  float hitDistance = reach;
  if (const auto h = Physics::raycast(mount, -up, reach, groundMask, false, &rb)) {
    w.grounded_ = true;
    hitDistance = h->distance;
    w.hitPoint_ = h->point;
    w.hitNormal_ = h->normal;
  }
  if (!w.grounded_) {
    w.compression_ = 0.0f;
    return;
  }
  const float squeeze = reach - hitDistance;
  w.compression_ = std::clamp(squeeze, 0.0f, w.suspensionLength);
  // How fast the mount closes on the ground; from velocities, so the first touch after a jump has no spike.
  const float rate = -glm::dot(rb.pointVelocity(mount), up);
  float force = w.spring * w.compression_ + w.damper * rate;
  // Past the end of its travel the suspension meets a stiff bump stop.
  if (squeeze > w.suspensionLength) force += w.spring * 10.0f * (squeeze - w.suspensionLength);
  // On a fast rebound the damper term can outweigh the spring; the floor keeps the suspension from
  // pulling the truck down.
  force = std::max(force, 0.0f);
  w.load_ = force;
  rb.addForceAtPosition(up * force, mount);
}

void VehicleController::tyre(WheelController& w, int index, Rigidbody& rb, float dt, float drive, float brake,
                             float handbrake, int grounded) {
  const bool front = index == FL || index == FR;
  w.steer_ = front ? steerAngle_ : 0.0f;
  const Vec3 up = transform().up();
  Vec3 forward = angleAxis(w.steer_, up) * transform().forward();
  // In the air hitPoint_ is stale, so the body's own velocity turns the wheel.
  const Vec3 v = w.grounded_ ? rb.pointVelocity(w.hitPoint_) : rb.velocity();
  const float rolling = glm::dot(v, forward);
  // The wrap keeps the angle within one turn, so float precision does not fade with distance; the
  // radius floor prevents a division by zero.
  w.spin_ = std::fmod(w.spin_ + rolling / std::max(w.radius, 0.05f) * dt * 57.2957795f, 360.0f);
  w.rpm_ = rolling / (6.2831853f * std::max(w.radius, 0.05f)) * 60.0f;
  if (!w.grounded_ || grounded == 0) return;

  const Vec3 n = glm::length(w.hitNormal_) > 0.5f ? w.hitNormal_ : up;
  // Lays the heading into the ground plane, so on a slope the tyre pushes along the surface. A
  // heading almost parallel to the normal leaves nothing to normalize, hence the exit below.
  forward = forward - n * glm::dot(forward, n);
  if (glm::length(forward) < 1e-4f) return;
  forward = glm::normalize(forward);
  const Vec3 right = glm::normalize(glm::cross(n, forward));
  const float vLong = glm::dot(v, forward);
  const float vLat = glm::dot(v, right);
  const float massShare = rb.mass() / static_cast<float>(grounded);

  float gripScale = 1.0f;
  float brakeN = brake * brakeForce * 0.25f;
  if (!front && handbrake > 0.0f) {
    brakeN += handbrake * handbrakeForce * 0.5f;
    gripScale = 1.0f - 0.6f * handbrake;
  }
  // The force that would halt this wheel's share of the mass within one step. Capping the brake
  // with it stops the truck without throwing it backwards: 500 kg at 0.1 m/s with a 0.02 s step
  // allows 2500 N.
  const float stopping = std::abs(vLong) * massShare / dt;
  float fLong = drive / static_cast<float>(grounded) - std::copysign(std::min(brakeN, stopping), vLong);
  // A pulled handbrake locks the rear wheels: they still brake but slide sideways.
  float fLat = -vLat * massShare / dt * kLateralStiffness * gripScale;
  // Drive, brake and cornering share one friction budget. With grip 1.3 and load 5000 N the limit
  // is 6500 N; a demand of 6000 N along and 8000 N across totals 10000 N, so both shrink by 0.65
  // and the direction is kept.
  const float limit = w.grip * w.load_;
  const float total = std::sqrt(fLong * fLong + fLat * fLat);
  if (total > limit && total > 0.0f) {
    fLong *= limit / total;
    fLat *= limit / total;
  }
  // The point moves along the up axis only, so the force keeps its horizontal lever arm and still
  // turns the truck.
  const Vec3 centre = rb.worldCentreOfMass();
  const Vec3 at = w.hitPoint_ + up * (glm::dot(centre - w.hitPoint_, up) * kRollLift);
  rb.addForceAtPosition(forward * fLong + right * fLat, at);
}

void VehicleController::placeVisual(WheelController& w) const {
  GameObject* vis = w.visual.get();
  if (!vis) return;
  const Vec3 up = transform().up();
  const float drop = w.grounded_ ? w.suspensionLength - w.compression_ : w.suspensionLength;
  const Quat steer = angleAxis(w.steer_, Vec3(0, 1, 0));
  const Quat spin = angleAxis(w.spin_, Vec3(1, 0, 0));
  // The product applies right to left: spin about the axle, then steer, then the truck's rotation.
  // Spinning after steering would roll a turned wheel about the wrong axis.
  vis->transform().setPositionAndRotation(w.transform().position() - up * drop, transform().rotation() * steer * spin);
}

void VehicleController::onPhysicsStep() {
  Rigidbody* rb = body_.get();
  if (!rb || rb->isKinematic()) return;
  const float dt = Engine::current().fixedDeltaTime();
  // Written as a negation so NaN is refused too; the forces below divide by dt.
  if (!(dt > 0.0f)) return;

  // These zeros stand when the input component is missing or switched off, so the truck then
  // coasts.
  float throttleIn = 0.0f, steerIn = 0.0f, brakeIn = 0.0f, handIn = 0.0f;
  if (VehicleInput* in = input_.get(); in && in->isActiveAndEnabled()) {
    in->poll();
    throttleIn = in->throttle();
    steerIn = in->steering();
    brakeIn = in->brakes();
    handIn = in->handbrake();
  }

  const float forwardSpeed = signedSpeed();
  // At 15 m/s the factor is 1 - 0.55 * 0.5 = 0.725, so 32 degrees becomes 23.2.
  const float steerLimit =
      maxSteerAngle * (1.0f + (highSpeedSteerFactor - 1.0f) * std::clamp(std::abs(forwardSpeed) / 30.0f, 0.0f, 1.0f));
  steerAngle_ = moveTowards(steerAngle_, steerIn * steerLimit, steerRateLimit_ * dt);

  float drive = 0.0f, brake = 0.0f;
  updateGearbox(throttleIn, brakeIn, forwardSpeed, drive, brake);
  float driveForce = 0.0f;
  if (engineRunning_ && drive != 0.0f) {
    // Constant power: the force falls with speed, which is what sets the top speed.
    const float along = std::max(std::abs(forwardSpeed), 1.0f);
    // At 60 kW the 14000 N cap holds up to about 4.3 m/s; at 20 m/s 3000 N is left.
    driveForce = std::min(maxDriveForce, maxPower_ * 1000.0f / along) * drive;
    if (drive < 0.0f && -forwardSpeed > reverseSpeed) driveForce = 0.0f;
  }

  int grounded = 0;
  for (auto& ref : wheels_)
    if (WheelController* w = ref.get()) {
      suspension(*w, *rb);
      if (w->grounded()) ++grounded;
    }
  for (int i = 0; i < 4; ++i)
    if (WheelController* w = wheels_[static_cast<std::size_t>(i)].get()) {
      tyre(*w, i, *rb, dt, driveForce, brake, handIn, grounded);
      placeVisual(*w);
    }

  if (grounded > 0) {
    const Vec3 v = rb->velocity();
    const float s = glm::length(v);
    if (s > 0.01f) {
      const float resist = airDrag * s * s + rollingResistance * rb->mass() * 9.81f;
      // Capped at the force that stops the body in one step, so drag cannot reverse its motion.
      rb->addForce(-v / s * std::min(resist, rb->mass() * s / dt));
    }
  }
}

}  // namespace engine
