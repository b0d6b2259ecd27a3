// Building the Bullet side of the components: a collider's own object, a body's shape and Bullet
// body, a hinge's constraint; and taking them apart again.
#include "engine/physics/PhysicsWorld.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletTags.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace bt;

// Takes a collider out of Bullet: its own object, or its place in its body's compound.
void PhysicsWorld::detachCollider(Collider& c) {
  if (c.object_) {
    removeObject(*c.object_, false);
    c.object_.reset();
  }
  if (Rigidbody* owner = c.owner_) {
    if (c.trigger_ || c.childIndex_ < 0) {
      eraseOne(owner->triggers_, &c);
    } else if (owner->compound_ && owner->shape_ == owner->compound_.get()) {
      // Mirror Bullet's swap-and-pop so child indices keep naming the right colliders.
      const auto i = static_cast<std::size_t>(c.childIndex_);
      if (i < owner->colliders_.size() && owner->colliders_[i] == &c) {
        owner->compound_->removeChildShapeByIndex(c.childIndex_);
        owner->colliders_[i] = owner->colliders_.back();
        owner->colliders_[i]->childIndex_ = static_cast<int>(i);
        owner->colliders_.pop_back();
      }
    } else if (owner->body_) {
      // Its shape is the body's whole shape: the body must not touch it again.
      removeObject(*owner->body_, true);
      owner->body_->setCollisionShape(nullptr);
      owner->colliders_.clear();
      owner->shape_ = nullptr;
    }
    c.owner_ = nullptr;
    c.childIndex_ = -1;
    markDirty(*owner);
  }
}

void PhysicsWorld::detachJoint(HingeJoint& j) {
  if (j.constraint_) world_->removeConstraint(j.constraint_.get());
  j.constraint_.reset();
  j.builtA_ = j.builtB_ = nullptr;
}

void PhysicsWorld::detachBody(Rigidbody& b) { releaseBody(b, true); }

// Takes a body's Bullet side apart; its velocities wait in the body for the next build. The colliders
// it carried have no owner then, and build on their own only when `collidersAlone` says so.
void PhysicsWorld::releaseBody(Rigidbody& b, bool collidersAlone) {
  for (HingeJoint* j : joints_)
    if (j->builtA_ == &b || j->builtB_ == &b) {
      detachJoint(*j);
      markDirty(*j);
    }
  if (b.body_) {
    if (b.body_->getCollisionShape()) removeObject(*b.body_, true);
    b.pendingVelocity_ = bt::vec(b.body_->getLinearVelocity());
    b.pendingAngular_ = bt::vec(b.body_->getAngularVelocity());
  }
  for (Collider* c : b.colliders_) {
    c->owner_ = nullptr;
    c->childIndex_ = -1;
    if (collidersAlone) markDirty(*c);
  }
  for (Collider* c : b.triggers_) {
    if (c->object_) removeObject(*c->object_, false);
    c->object_.reset();
    c->owner_ = nullptr;
    if (collidersAlone) markDirty(*c);
  }
  b.colliders_.clear();
  b.triggers_.clear();
  b.body_.reset();
  b.compound_.reset();
  b.shape_ = nullptr;
}

// Gives a static collider or a trigger its own Bullet object.
void PhysicsWorld::placeOwnObject(Collider& c) {
  const Transform& t = c.transform();
  const Vec3 scale = t.lossyScale();
  if (!isFinite(t.position()) || !isFinite(t.rotation()) || !isFinite(scale)) {
    Log::warning(fmt::format("Collider on \"{}\" has a pose that is not finite; it is left out", c.gameObject().name));
    c.stamp_ = bt::poseStamp(t);
    return;
  }
  c.stamp_ = bt::poseStamp(t);
  c.shape_ = c.makeShape(scale);
  if (!c.shape_) return;
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(c.shape_.get());
  o->setUserPointer(&c);
  o->setUserIndex(kColliderObject);
  c.layer_ = c.gameObject().layer;
  o->setUserIndex2(c.layer_);
  o->setUserIndex3(kindOf(c.owner_) | (c.trigger_ ? kTriggerBit : 0));
  o->setFriction(c.material_.friction);
  o->setRestitution(c.material_.bounciness);
  int flags = o->getCollisionFlags();
  if (c.trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (c.owner_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o->setActivationState(DISABLE_DEACTIVATION);
    o->setWorldTransform(c.owner_->body_->getWorldTransform() * bt::pose(Vec3(c.relative_[3]), glm::quat_cast(c.relative_)));
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    o->setActivationState(ISLAND_SLEEPING);
    o->setWorldTransform(bt::pose(t.position() + t.rotation() * c.shapeOrigin(scale), t.rotation()));
  }
  o->setCollisionFlags(flags);
  c.stamp_ = bt::poseStamp(t);
  c.object_ = std::move(o);
  addObject(*c.object_, false);
}

void PhysicsWorld::rebuildCollider(Collider& c) {
  Rigidbody* owner = findOwner(c);
  if (owner) {
    if (c.owner_ && c.owner_ != owner) detachCollider(c);
    markDirty(*owner);
    return;
  }
  detachCollider(c);
  c.shape_.reset();
  placeOwnObject(c);
}

void PhysicsWorld::rebuildBody(Rigidbody& b) {
  releaseBody(b, false);
  const Transform& t = b.transform();
  const Vec3 pos = t.position();
  const Quat rot = t.rotation();
  if (!isFinite(pos) || !isFinite(rot)) {
    Log::warning(fmt::format("Body \"{}\" has a pose that is not finite; it waits for a valid one", b.gameObject().name));
    b.stamp_ = bt::poseStamp(t);
    return;
  }
  BodyParts parts = gatherParts(b, pos, rot);
  placeCentreOfMass(b, parts.solids);
  assembleShape(b, parts.solids);
  makeBulletBody(b, parts.solids, pos, rot);
  attachTriggers(b, parts.triggers);
}

// The colliders the body carries (those whose nearest body it is), with their shapes made and their
// poses in the body's frame. They leave Bullet objects or dirty lists of their own behind.
PhysicsWorld::BodyParts PhysicsWorld::gatherParts(Rigidbody& b, Vec3 bodyPos, const Quat& bodyRot) {
  const Quat inv = glm::inverse(bodyRot);
  BodyParts parts;
  for (Collider* c : b.gameObject().getComponentsInChildren<Collider>()) {
    if (c->world_ != this || findOwner(*c) != &b) continue;
    if (c->object_) {
      removeObject(*c->object_, false);
      c->object_.reset();
    }
    if (c->dirty_) {
      c->dirty_ = false;
      eraseOne(dirtyColliders_, c);
    }
    c->owner_ = &b;
    const Transform& t = c->transform();
    const Vec3 scale = t.lossyScale();
    if (!c->trigger_ && c->staticOnly()) {
      Log::warning(fmt::format("\"{}\": a moving body cannot carry a triangle mesh or terrain collider; it is left out",
                               c->gameObject().name));
      c->shape_.reset();
      continue;
    }
    c->shape_ = c->makeShape(scale);
    if (!c->shape_) continue;
    BodyPart part{c, inv * (t.position() + t.rotation() * c->shapeOrigin(scale) - bodyPos), inv * t.rotation(),
                  c->volume(scale)};
    (c->trigger_ ? parts.triggers : parts.solids).push_back(part);
  }
  return parts;
}

// The centre of mass is the volume-weighted centre of the solid parts, unless code has placed it.
void PhysicsWorld::placeCentreOfMass(Rigidbody& b, const std::vector<BodyPart>& solids) {
  if (b.customCentre_) return;
  Vec3 sum(0.0f);
  float total = 0.0f;
  for (const BodyPart& p : solids) sum += p.pos * p.volume, total += p.volume;
  b.centre_ = total > 0.0f ? sum / total : Vec3(0.0f);
}

// One part sitting at the centre of mass needs no compound around it (unless code places the
// centre, which it may move every step).
void PhysicsWorld::assembleShape(Rigidbody& b, const std::vector<BodyPart>& solids) {
  const bool single = solids.size() == 1 && !b.customCentre_ && glm::length(solids[0].pos - b.centre_) < 1e-5f &&
                      sameRotation(solids[0].rot, kIdentity);
  if (single) {
    b.shape_ = solids[0].collider->shape_.get();
    solids[0].collider->childIndex_ = 0;
    b.colliders_.push_back(solids[0].collider);
    return;
  }
  b.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
  for (const BodyPart& p : solids) {
    p.collider->childIndex_ = b.compound_->getNumChildShapes();
    b.compound_->addChildShape(bt::pose(p.pos - b.centre_, p.rot), p.collider->shape_.get());
    b.colliders_.push_back(p.collider);
  }
  b.shape_ = b.compound_.get();
}

// The Bullet body at the object's pose, with the body's settings and the velocities it had.
void PhysicsWorld::makeBulletBody(Rigidbody& b, const std::vector<BodyPart>& solids, Vec3 pos, const Quat& rot) {
  btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.shape_);
  b.body_ = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *b.body_;
  body.setUserPointer(&b);
  body.setUserIndex(kBodyObject);
  b.layer_ = b.gameObject().layer;
  body.setUserIndex2(b.layer_);
  body.setUserIndex3(kindOf(&b));
  body.setDamping(0.0f, 0.0f);
  if (!solids.empty()) {
    body.setFriction(solids[0].collider->material_.friction);
    body.setRestitution(solids[0].collider->material_.bounciness);
  }
  body.setWorldTransform(bt::pose(pos + rot * b.centre_, rot));
  body.setInterpolationWorldTransform(body.getWorldTransform());
  b.lastKinematicPos_ = pos;
  b.applyMassProperties();
  b.applyFlags();
  if (!b.kinematic_) {
    body.setLinearVelocity(bt::vec(b.pendingVelocity_));
    body.setAngularVelocity(bt::vec(b.pendingAngular_));
  }
  b.pendingVelocity_ = b.pendingAngular_ = Vec3(0.0f);
  b.stamp_ = bt::poseStamp(b.transform());
  addObject(body, true);
  if (b.useGravity_) body.setGravity(bt::vec(gravity_));
}

// Triggers on a body get objects of their own that ride along with it.
void PhysicsWorld::attachTriggers(Rigidbody& b, const std::vector<BodyPart>& triggers) {
  for (const BodyPart& p : triggers) {
    p.collider->relative_ = glm::translate(Mat4(1.0f), p.pos - b.centre_) * glm::mat4_cast(p.rot);
    b.triggers_.push_back(p.collider);
    placeOwnObject(*p.collider);
  }
}

void PhysicsWorld::rebuildJoint(HingeJoint& j) {
  j.dirty_ = false;
  detachJoint(j);
  Rigidbody* a = j.gameObject().getComponent<Rigidbody>();
  if (!a || a->world_ != this || !a->body_ || !a->body_->getCollisionShape()) {
    if (!a) Log::warning(fmt::format("Hinge joint on \"{}\" needs a rigid body on its object", j.gameObject().name));
    return;
  }
  Rigidbody* b = j.connected_.get();
  if (b && (b->world_ != this || !b->body_ || b == a)) b = nullptr;
  const btTransform ta = a->body_->getWorldTransform();
  const Vec3 scale = j.transform().lossyScale();
  const btVector3 pivotA = bt::vec(j.anchor_ * scale - a->centre_);
  const btVector3 axisA = bt::vec(glm::normalize(j.axis_));
  if (b) {
    const btTransform tb = b->body_->getWorldTransform();
    const btVector3 pivotB = tb.inverse() * (ta * pivotA);
    const btVector3 axisB = tb.getBasis().transpose() * (ta.getBasis() * axisA);
    j.constraint_ = std::make_unique<btHingeConstraint>(*a->body_, *b->body_, pivotA, pivotB, axisA, axisB);
  } else {
    j.constraint_ = std::make_unique<btHingeConstraint>(*a->body_, pivotA, axisA);
  }
  j.builtA_ = a;
  j.builtB_ = b;
  world_->addConstraint(j.constraint_.get(), true);
  j.applySettings();
}


bool PhysicsWorld::shiftCentreOfMass(Rigidbody& b, Vec3 delta) {
  if (b.world_ != this || b.dirty_ || !b.body_ || !b.compound_ || b.shape_ != b.compound_.get()) return false;
  btCompoundShape& compound = *b.compound_;
  const btVector3 d = bt::vec(delta);
  for (int i = 0; i < compound.getNumChildShapes(); ++i) {
    btTransform t = compound.getChildTransform(i);
    t.setOrigin(t.getOrigin() - d);
    compound.updateChildTransform(i, t, false);
  }
  compound.recalculateLocalAabb();
  btRigidBody& body = *b.body_;
  btTransform pose = body.getWorldTransform();
  pose.setOrigin(pose.getOrigin() + pose.getBasis() * d);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  b.applyMassProperties();
  for (Collider* c : b.triggers_) c->relative_ = glm::translate(Mat4(1.0f), -delta) * c->relative_;
  for (HingeJoint* j : joints_) {
    if (!j->constraint_) continue;
    if (j->builtA_ == &b) j->constraint_->getAFrame().getOrigin() -= d;
    if (j->builtB_ == &b) j->constraint_->getBFrame().getOrigin() -= d;
  }
  world_->updateSingleAabb(&body);
  return true;
}


}  // namespace engine
