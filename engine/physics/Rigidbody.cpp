/*
 * Holds a body's physics settings and turns calls for force, velocity and sleep into calls on its
 * Bullet body. Settings live in fields here, so they can change with or without a Bullet body;
 * when body_ exists, mass, gravity and freezes are also pushed into it at once. Changes that need
 * a new body mark it dirty in PhysicsWorld instead. Without a body, velocities are read from and
 * written to the pending fields.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
bool finiteNonNegative(float v) { return std::isfinite(v) && v >= 0.0f; }
}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

// A body can exist without a collision shape; addForce, addTorque and addForceAtPosition then do
// nothing.
bool Rigidbody::simulated() const { return body_ && body_->getCollisionShape(); }

bool Rigidbody::finite(Vec3 v, const char* what) const {
  if (isFinite(v)) return true;
  Log::warning(fmt::format("{} on \"{}\" is not finite; ignored", what, gameObject().name));
  return false;
}

void Rigidbody::setMass(float kg) {
  // NaN passes kg <= 0, hence the finite test. addForce divides by mass_, so it must stay above
  // zero.
  if (!std::isfinite(kg) || kg <= 0.0f) {
    Log::warning(fmt::format("Mass {} on \"{}\" must be a positive number; ignored", kg, gameObject().name));
    return;
  }
  mass_ = kg;
  if (body_) applyMassProperties();
}

void Rigidbody::setDrag(float d) {
  if (!finiteNonNegative(d)) {
    Log::warning(fmt::format("Drag on \"{}\" must be 0 or more; ignored", gameObject().name));
    return;
  }
  drag_ = d;
}

void Rigidbody::setAngularDrag(float d) {
  if (!finiteNonNegative(d)) {
    Log::warning(fmt::format("Angular drag on \"{}\" must be 0 or more; ignored", gameObject().name));
    return;
  }
  angularDrag_ = d;
}

void Rigidbody::setUseGravity(bool on) {
  useGravity_ = on;
  if (body_) applyFlags();
}

void Rigidbody::setKinematic(bool on) {
  if (kinematic_ == on) return;
  // Only the field changes here: body_ keeps its old mass and flags until it is rebuilt, while
  // force calls obey the new value at once.
  kinematic_ = on;
  // The body is rebuilt from its transform, which already holds the current pose.
  if (world_) world_->markDirty(*this);
}

void Rigidbody::setConstraints(unsigned freezes) {
  constraints_ = freezes & RigidbodyConstraints::FreezeAll;
  if (body_) applyFlags();
}

void Rigidbody::setMaxAngularVelocity(float w) {
  if (!finiteNonNegative(w)) {
    Log::warning(fmt::format("Maximum angular velocity on \"{}\" must be 0 or more; ignored", gameObject().name));
    return;
  }
  maxAngularVelocity_ = w;
}

Vec3 Rigidbody::centreOfMass() const { return centre_; }

void Rigidbody::setCentreOfMass(Vec3 local) {
  if (!finite(local, "Centre of mass")) return;
  // An equal centre still goes through if it was not custom, because it must become custom to stay
  // fixed when colliders change.
  if (customCentre_ && local == centre_) return;  // callers often set the same centre every step
  const Vec3 delta = local - centre_;
  const bool wasCustom = customCentre_;
  customCentre_ = true;
  centre_ = local;
  // The in-place shift is tried only when the old centre was custom too: from (0, 0, 0) to (0,
  // -0.5, 0), delta is (0, -0.5, 0). If it is refused, the rebuild below is synced at once, so
  // later calls see the new centre.
  if (world_ && wasCustom && world_->shiftCentreOfMass(*this, delta)) return;
  if (world_) {
    world_->markDirty(*this);
    world_->sync();
  }
}

void Rigidbody::resetCentreOfMass() {
  customCentre_ = false;
  if (world_) world_->markDirty(*this);
}

Vec3 Rigidbody::worldCentreOfMass() const {
  if (body_) return bt::vec(body_->getCenterOfMassPosition());
  return transform().position() + transform().rotation() * centre_;
}

Vec3 Rigidbody::velocity() const { return body_ ? bt::vec(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::setVelocity(Vec3 v) {
  if (!finite(v, "Velocity")) return;
  if (body_) {
    body_->setLinearVelocity(bt::vec(v));
    // Zero does not wake the body, so code that keeps stopping it still lets it sleep.
    if (v != Vec3(0.0f)) body_->activate(true);
  } else {
    pendingVelocity_ = v;
  }
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? bt::vec(body_->getAngularVelocity()) : pendingAngular_; }

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (!finite(w, "Angular velocity")) return;
  if (body_) {
    body_->setAngularVelocity(bt::vec(w));
    if (w != Vec3(0.0f)) body_->activate(true);
  } else {
    pendingAngular_ = w;
  }
}

Vec3 Rigidbody::pointVelocity(Vec3 p) const {
  if (!body_) return pendingVelocity_;
  // Bullet's call takes an offset from the centre of mass in world axes and adds angular cross
  // offset: spin (0, 2, 0) at offset (1, 0, 0) adds (0, 0, -2).
  return bt::vec(body_->getVelocityInLocalPoint(bt::vec(p) - body_->getCenterOfMassPosition()));
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  if (!finite(f, "Force")) return;
  // A body added this frame joins the world at the next step; a blow given now is kept for it.
  if (!body_ && !kinematic_ && (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)) {
    // An impulse of 10 on a mass of 2 is kept as a velocity of 5. Force and Acceleration act over
    // a step, so they are not kept.
    pendingVelocity_ += mode == ForceMode::Impulse ? f / mass_ : f;
    return;
  }
  if (!simulated() || kinematic_) return;
  body_->activate(true);
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(bt::vec(f)); break;
    // Bullet divides by mass, so multiplying first cancels it: acceleration 3 on mass 2 becomes
    // force 6.
    case ForceMode::Acceleration: body_->applyCentralForce(bt::vec(f * mass_)); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(bt::vec(f)); break;
    case ForceMode::VelocityChange: body_->applyCentralImpulse(bt::vec(f * mass_)); break;
  }
}

void Rigidbody::addRelativeForce(Vec3 f, ForceMode mode) { addForce(transform().rotation() * f, mode); }

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
  if (!finite(t, "Torque")) return;
  if (!simulated() || kinematic_) return;
  body_->activate(true);
  // Acceleration and velocity change ignore the inertia: turn them into torque through it.
  btVector3 v = bt::vec(t);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    btMatrix3x3 inv = body_->getInvInertiaTensorWorld();
    // With a zero determinant there is no inverse to take, so the value goes in as a plain torque.
    if (inv.determinant() != 0.0f) v = inv.inverse() * v;
  }
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: body_->applyTorque(v); break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: body_->applyTorqueImpulse(v); break;
  }
}

void Rigidbody::addRelativeTorque(Vec3 t, ForceMode mode) { addTorque(transform().rotation() * t, mode); }

void Rigidbody::addForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
  if (!isFinite(f) || !isFinite(p)) {
    Log::warning(fmt::format("Force at a position on \"{}\" is not finite; ignored", gameObject().name));
    return;
  }
  if (!simulated() || kinematic_) return;
  body_->activate(true);
  // The offset from the centre of mass is what makes the push turn the body as well.
  const btVector3 rel = bt::vec(p) - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body_->applyForce(bt::vec(f), rel); break;
    case ForceMode::Acceleration: body_->applyForce(bt::vec(f * mass_), rel); break;
    case ForceMode::Impulse: body_->applyImpulse(bt::vec(f), rel); break;
    case ForceMode::VelocityChange: body_->applyImpulse(bt::vec(f * mass_), rel); break;
  }
}

void Rigidbody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
  if (!std::isfinite(force) || !isFinite(centre) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
    Log::warning(fmt::format("Explosion on \"{}\" has a value that is not finite; ignored", gameObject().name));
    return;
  }
  const Vec3 at = worldCentreOfMass();
  const float distance = glm::length(at - centre);
  float scale = 1.0f;
  if (radius > 0.0f) {
    if (distance >= radius) return;
    // Falloff uses the true centre: force 100 with radius 10 at distance 4 gives 60. The direction
    // below uses the shifted centre, so the modifier tilts the push without changing its strength.
    scale = 1.0f - distance / radius;
  }
  Vec3 dir = at - (centre - Vec3(0.0f, upwardsModifier, 0.0f));
  const float len = glm::length(dir);
  dir = len > 1e-6f ? dir / len : Vec3(0.0f, 1.0f, 0.0f);
  addForce(dir * (force * scale), mode);
}

bool Rigidbody::isSleeping() const { return body_ && !kinematic_ && !body_->isActive(); }

void Rigidbody::sleep() {
  if (!body_ || kinematic_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
  if (body_) body_->activate(true);
}

void Rigidbody::applyMassProperties() {
  btRigidBody& b = *body_;
  if (kinematic_) {
    b.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = b.getCollisionShape();
    const auto* compound = dynamic_cast<btCompoundShape*>(shape);
    // An empty compound has no volume to derive inertia from, so it stays zero and takes the
    // fallback below: mass 20 gives 2 on each axis. The negated tests there also catch NaN.
    if (shape && !(compound && compound->getNumChildShapes() == 0)) shape->calculateLocalInertia(mass_, inertia);
    // A body without solid colliders still needs some resistance to turning.
    if (!(inertia.x() > 0.0f) || !(inertia.y() > 0.0f) || !(inertia.z() > 0.0f) || !std::isfinite(inertia.length()))
      inertia = btVector3(1, 1, 1) * (0.1f * mass_);
    b.setMassProps(mass_, inertia);
  }
  b.updateInertiaTensor();
}

void Rigidbody::applyFlags() {
  btRigidBody& b = *body_;
  int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setActivationState(DISABLE_DEACTIVATION);
  } else if (b.getActivationState() == DISABLE_DEACTIVATION) {
    // setActivationState will not leave DISABLE_DEACTIVATION, so a body that is no longer
    // kinematic must be forced out of it to sleep again.
    b.forceActivationState(ACTIVE_TAG);
  }
  b.setCollisionFlags(flags);
  int bodyFlags = b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  if (!useGravity_) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  b.setFlags(bodyFlags);
  b.setGravity(useGravity_ && world_ ? bt::vec(world_->gravity()) : btVector3(0, 0, 0));
  btVector3 lin(1, 1, 1), ang(1, 1, 1);
  for (int axis = 0; axis < 3; ++axis) {
    // Shifting the X bit by axis gives Y and Z: FreezeRotationX is 16, so axis 2 tests 64, which
    // is FreezeRotationZ.
    if (constraints_ & (RigidbodyConstraints::FreezePositionX << axis)) lin[axis] = 0.0f;
    if (constraints_ & (RigidbodyConstraints::FreezeRotationX << axis)) ang[axis] = 0.0f;
  }
  b.setLinearFactor(lin);
  b.setAngularFactor(ang);
  // A sleeping body would not react to new gravity or freed axes. A kinematic one keeps
  // DISABLE_DEACTIVATION through this call.
  b.activate(true);
}

void Rigidbody::onLiveChanged(bool live) { PhysicsWorld::follow(*this, live); }

void Rigidbody::onDestroyed() { PhysicsWorld::follow(*this, false); }

}  // namespace engine
