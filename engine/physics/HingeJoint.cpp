/*
 * Stores a hinge's settings and carries them over to its Bullet constraint. A new axis, anchor or
 * connected body marks the joint dirty for the world, while motor and limits go to an existing
 * constraint at once through applySettings. Without a constraint, settings are only stored, and
 * angle and velocity read 0.
 */
#include "engine/physics/HingeJoint.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
// Degrees per radian: multiply to get degrees, divide to get radians for Bullet.
constexpr float kDeg = 57.2957795f;
bool finite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}
}  // namespace

HingeJoint::HingeJoint() = default;
HingeJoint::~HingeJoint() = default;

void HingeJoint::setAxis(Vec3 a) {
  // A vector of almost no length gives no direction to turn about.
  if (!isFinite(a) || glm::length(a) < 1e-6f) {
    Log::warning(fmt::format("Hinge axis on \"{}\" must be a finite, non-zero vector; ignored", gameObject().name));
    return;
  }
  axis_ = a;
  if (world_) world_->markDirty(*this);
}

void HingeJoint::setAnchor(Vec3 a) {
  if (!isFinite(a)) {
    Log::warning(fmt::format("Hinge anchor on \"{}\" is not finite; ignored", gameObject().name));
    return;
  }
  anchor_ = a;
  if (world_) world_->markDirty(*this);
}

void HingeJoint::setConnectedBody(Rigidbody* body) {
  connected_ = body ? Ref<Rigidbody>(body) : Ref<Rigidbody>();
  if (world_) world_->markDirty(*this);
}

void HingeJoint::setSpring(const JointSpring& s) {
  if (!finite({s.spring, s.damper, s.targetPosition})) {
    Log::warning(fmt::format("Hinge spring on \"{}\" has a value that is not finite; ignored", gameObject().name));
    return;
  }
  // Nothing to pass on here: applySettings reads the spring afresh in each physics step.
  spring_ = s;
}

void HingeJoint::setUseMotor(bool on) {
  useMotor_ = on;
  applySettings();
}

void HingeJoint::setMotor(const JointMotor& m) {
  if (!finite({m.targetVelocity, m.force}) || m.force < 0.0f) {
    Log::warning(fmt::format("Hinge motor on \"{}\" is invalid; ignored", gameObject().name));
    return;
  }
  motor_ = m;
  applySettings();
}

void HingeJoint::setUseLimits(bool on) {
  useLimits_ = on;
  applySettings();
}

void HingeJoint::setLimits(const JointLimits& l) {
  if (!finite({l.min, l.max})) {
    Log::warning(fmt::format("Hinge limits on \"{}\" are not finite; ignored", gameObject().name));
    return;
  }
  limits_ = l;
  applySettings();
}

float HingeJoint::angle() const {
  if (!constraint_) return 0.0f;
  // Bullet's getHingeAngle is not a const method, hence the cast.
  return const_cast<btHingeConstraint&>(*constraint_).getHingeAngle() * kDeg;
}

float HingeJoint::velocity() const {
  if (!constraint_ || !builtA_ || !builtA_->bulletBody()) return 0.0f;
  const btRigidBody& a = constraint_->getRigidBodyA();
  const btRigidBody& b = constraint_->getRigidBodyB();
  // A Bullet hinge turns about the z axis of its frame, column 2, brought into world space by body
  // A's rotation.
  const btVector3 axis = a.getWorldTransform().getBasis() * constraint_->getAFrame().getBasis().getColumn(2);
  return (a.getAngularVelocity() - b.getAngularVelocity()).dot(axis) * kDeg;
}

// Called before every step: the spring is a torque, the motor Bullet's own.
void HingeJoint::applySettings() {
  if (!constraint_) return;
  btHingeConstraint& c = *constraint_;
  // A lower limit above the upper one, as in (1, -1), switches Bullet's limits off.
  if (useLimits_)
    c.setLimit(limits_.min / kDeg, limits_.max / kDeg);
  else
    c.setLimit(1.0f, -1.0f);
  const float dt = Engine::hasCurrent() ? Engine::current().fixedDeltaTime() : 0.02f;
  bool motorOn = useMotor_;
  // At or past the target speed in the target's direction, the motor would act as a brake, so it
  // is turned off: a target of 90 lets go at 100.
  if (motorOn && motor_.freeSpin) {
    const float v = velocity();
    if ((motor_.targetVelocity >= 0.0f && v >= motor_.targetVelocity) ||
        (motor_.targetVelocity < 0.0f && v <= motor_.targetVelocity))
      motorOn = false;
  }
  // Bullet takes the largest impulse per step, so torque is multiplied by the step: 10 at 0.02 s
  // gives 0.2.
  c.enableAngularMotor(motorOn, motor_.targetVelocity / kDeg, motor_.force * dt);
  // The setters also call this method; outside a step they must not add torque.
  if (Engine::hasCurrent() && Engine::current().inPhysicsStep() && useSpring_) {
    btRigidBody& a = c.getRigidBodyA();
    btRigidBody& b = c.getRigidBodyB();
    const btVector3 axis = a.getWorldTransform().getBasis() * c.getAFrame().getBasis().getColumn(2);
    // The gains are per radian: a spring of 10 at 57.3 degrees past the target gives about -10.
    const float torque = -spring_.spring * (angle() - spring_.targetPosition) / kDeg - spring_.damper * velocity() / kDeg;
    a.applyTorque(axis * torque);
    // The opposite torque on the other body keeps the pair's total angular momentum unchanged.
    b.applyTorque(-axis * torque);
    // A sleeping body would not respond to the torque.
    a.activate(true);
  }
}

void HingeJoint::onLiveChanged(bool live) { PhysicsWorld::follow(*this, live); }

void HingeJoint::onDestroyed() { PhysicsWorld::follow(*this, false); }

}  // namespace engine
