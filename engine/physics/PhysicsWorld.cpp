#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Tags kept on every Bullet object we add.
enum ObjectTag : int { kColliderObject = 1, kBodyObject = 2 };
enum Kind : int { kStatic = 0, kKinematic = 1, kDynamic = 2 };
constexpr int kTriggerBit = 4;
// Contact points farther apart than this do not count as touching.
constexpr float kTouching = 0.01f;

int kindOf(const Rigidbody* b) {
  if (!b) return kStatic;
  return b->isKinematic() ? kKinematic : kDynamic;
}

template <class T>
void eraseOne(std::vector<T*>& v, T* x) {
  if (auto it = std::find(v.begin(), v.end(), x); it != v.end()) v.erase(it);
}

// Sends a moment to the enabled, started behaviours on an object.
template <class F>
void sendTo(GameObject& o, F&& f) {
  auto components = o.components();
  for (auto& c : components) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b && !b->isDestroyed() && b->hasStarted() && b->isActiveAndEnabled()) Engine::guarded(b, f);
  }
}

// A bouncy thing bounces on a dead floor: the livelier surface decides.
btScalar combinedBounciness(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}

}  // namespace

struct PhysicsWorld::Bullet {
  struct Filter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
      return a && b && world->allowPair(*a, *b);
    }
  };
  explicit Bullet(const PhysicsWorld& w)
      : broadphase([](void* o) { return static_cast<const btCollisionObject*>(o)->getUserIndex2(); },
                   [&w](int a, int b) { return w.layersCollide(a, b); }) {}
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  LayeredBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  Filter filter;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>(*this)) {
  world_ = &bt_->world;
  bt_->filter.world = this;
  bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
  world_->setGravity(bt::vec(gravity_));
  world_->getSolverInfo().m_numIterations = 10;
  gCalculateCombinedRestitutionCallback = &combinedBounciness;
}

PhysicsWorld::~PhysicsWorld() {
  for (HingeJoint* j : std::vector<HingeJoint*>(joints_)) remove(*j);
  for (Collider* c : std::vector<Collider*>(colliders_)) remove(*c);
  for (Rigidbody* b : std::vector<Rigidbody*>(bodies_)) remove(*b);
}

PhysicsWorld* PhysicsWorld::current() {
  return Engine::hasCurrent() ? Engine::current().module<PhysicsWorld>() : nullptr;
}

// ---- layers and filtering ----------------------------------------------------------------------------

void PhysicsWorld::setGravity(Vec3 g) {
  if (!isFinite(g)) {
    Log::warning("Gravity must be finite; ignored");
    return;
  }
  gravity_ = g;
  world_->setGravity(bt::vec(g));
  for (Rigidbody* b : bodies_)
    if (b->body_ && b->useGravity_) b->body_->setGravity(bt::vec(g));
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    Log::warning(fmt::format("Layer collision between {} and {}: layers run from 0 to 31; ignored", a, b));
    return;
  }
  if (getIgnoreLayerCollision(a, b) == ignore) return;
  const std::uint32_t bitA = 1u << a, bitB = 1u << b;
  ignore_[a] = ignore ? ignore_[a] | bitB : ignore_[a] & ~bitB;
  ignore_[b] = ignore ? ignore_[b] | bitA : ignore_[b] & ~bitA;
  readdAll();
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (ignore_[a] >> b) & 1u;
}

bool PhysicsWorld::layersCollide(int a, int b) const { return !getIgnoreLayerCollision(a, b); }

bool PhysicsWorld::allowPair(const btCollisionObject& a, const btCollisionObject& b) const {
  if (!layersCollide(a.getUserIndex2(), b.getUserIndex2())) return false;
  const int ka = a.getUserIndex3(), kb = b.getUserIndex3();
  const bool trigger = (ka | kb) & kTriggerBit;
  const int ma = ka & 3, mb = kb & 3;
  // Something must move, and solid pairs need a dynamic side.
  if (ma == kStatic && mb == kStatic) return false;
  if (ma != kDynamic && mb != kDynamic && !trigger) return false;
  auto owner = [](const btCollisionObject& o) -> const void* {
    if (o.getUserIndex() == kBodyObject) return o.getUserPointer();
    return static_cast<const Collider*>(o.getUserPointer())->owner_;
  };
  const void* oa = owner(a);
  return !oa || oa != owner(b);
}

void PhysicsWorld::addObject(btCollisionObject& o, bool isBody) {
  if (isBody)
    world_->addRigidBody(static_cast<btRigidBody*>(&o), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  else
    world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::removeObject(btCollisionObject& o, bool isBody) {
  if (isBody)
    world_->removeRigidBody(static_cast<btRigidBody*>(&o));
  else
    world_->removeCollisionObject(&o);
}

// Pairs are filtered when they form, so a new matrix needs every object added afresh.
void PhysicsWorld::readdAll() {
  auto& objects = world_->getCollisionObjectArray();
  std::vector<btCollisionObject*> all(objects.size());
  for (int i = 0; i < objects.size(); ++i) all[static_cast<std::size_t>(i)] = objects[i];
  for (btCollisionObject* o : all) removeObject(*o, o->getUserIndex() == kBodyObject);
  for (btCollisionObject* o : all) addObject(*o, o->getUserIndex() == kBodyObject);
}

// ---- registration ------------------------------------------------------------------------------------

// Colliders and bodies sit in a list by slot, so leaving is a swap with the last one.
template <class T>
void PhysicsWorld::enlist(std::vector<T*>& list, T& item) {
  item.world_ = this;
  item.slot_ = list.size();
  list.push_back(&item);
  markDirty(item);
}

template <class T>
void PhysicsWorld::delist(std::vector<T*>& list, std::vector<T*>& dirty, T& item) {
  if (item.dirty_) eraseOne(dirty, &item);
  item.dirty_ = false;
  list[item.slot_] = list.back();
  list[item.slot_]->slot_ = item.slot_;
  list.pop_back();
  item.world_ = nullptr;
}

void PhysicsWorld::add(Collider& c) {
  if (!c.world_) enlist(colliders_, c);
}

void PhysicsWorld::remove(Collider& c) {
  if (c.world_ != this) return;
  dropPairsOf(c);
  detachCollider(c);
  delist(colliders_, dirtyColliders_, c);
  c.object_.reset();
  c.shape_.reset();
}

void PhysicsWorld::add(Rigidbody& b) {
  if (!b.world_) enlist(bodies_, b);
}

void PhysicsWorld::remove(Rigidbody& b) {
  if (b.world_ != this) return;
  detachBody(b);
  delist(bodies_, dirtyBodies_, b);
}

void PhysicsWorld::add(HingeJoint& j) {
  if (j.world_) return;
  j.world_ = this;
  joints_.push_back(&j);
  markDirty(j);
}

void PhysicsWorld::remove(HingeJoint& j) {
  if (j.world_ != this) return;
  detachJoint(j);
  eraseOne(joints_, &j);
  j.world_ = nullptr;
}

void PhysicsWorld::markDirty(Collider& c) {
  if (c.world_ != this || c.dirty_) return;
  c.dirty_ = true;
  dirtyColliders_.push_back(&c);
}

void PhysicsWorld::markDirty(Rigidbody& b) {
  if (b.world_ != this || b.dirty_) return;
  b.dirty_ = true;
  dirtyBodies_.push_back(&b);
}

void PhysicsWorld::markDirty(HingeJoint& j) {
  if (j.world_ != this) return;
  j.dirty_ = true;
  jointsDirty_ = true;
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

Rigidbody* PhysicsWorld::findOwner(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->world_ == this) return rb;
  return nullptr;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<Rigidbody*>(o->getUserPointer());
  if (b->colliders_.size() == 1) return b->colliders_[0];
  if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= b->colliders_.size()) return nullptr;
  return b->colliders_[static_cast<std::size_t>(childIndex)];
}

// ---- building ----------------------------------------------------------------------------------------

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

void PhysicsWorld::detachBody(Rigidbody& b) {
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
    markDirty(*c);
  }
  for (Collider* c : b.triggers_) {
    if (c->object_) removeObject(*c->object_, false);
    c->object_.reset();
    c->owner_ = nullptr;
    markDirty(*c);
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
  for (HingeJoint* j : joints_)
    if (j->builtA_ == &b || j->builtB_ == &b) {
      detachJoint(*j);
      markDirty(*j);
    }
  Vec3 v = b.pendingVelocity_, w = b.pendingAngular_;
  if (b.body_) {
    if (b.body_->getCollisionShape()) removeObject(*b.body_, true);
    v = bt::vec(b.body_->getLinearVelocity());
    w = bt::vec(b.body_->getAngularVelocity());
  }
  for (Collider* c : b.triggers_) {
    if (c->object_) removeObject(*c->object_, false);
    c->object_.reset();
    c->owner_ = nullptr;
  }
  for (Collider* c : b.colliders_) c->owner_ = nullptr, c->childIndex_ = -1;
  b.colliders_.clear();
  b.triggers_.clear();

  const Transform& bt0 = b.transform();
  const Vec3 bodyPos = bt0.position();
  const Quat bodyRot = bt0.rotation();
  if (!isFinite(bodyPos) || !isFinite(bodyRot)) {
    Log::warning(fmt::format("Body \"{}\" has a pose that is not finite; it waits for a valid one", b.gameObject().name));
    b.body_.reset();
    b.compound_.reset();
    b.shape_ = nullptr;
    b.stamp_ = bt::poseStamp(bt0);
    return;
  }
  const Quat inv = glm::inverse(bodyRot);

  struct Child {
    Collider* c;
    Vec3 pos;
    Quat rot;
    float volume;
  };
  std::vector<Child> solids, triggers;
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
    Child ch{c, inv * (t.position() + t.rotation() * c->shapeOrigin(scale) - bodyPos), inv * t.rotation(),
             c->volume(scale)};
    (c->trigger_ ? triggers : solids).push_back(ch);
  }

  if (!b.customCentre_) {
    Vec3 sum(0.0f);
    float total = 0.0f;
    for (const Child& ch : solids) sum += ch.pos * ch.volume, total += ch.volume;
    b.centre_ = total > 0.0f ? sum / total : Vec3(0.0f);
  }

  // One child sitting at the centre of mass needs no compound around it (unless code places the
  // centre, which it may move every step).
  const bool single = solids.size() == 1 && !b.customCentre_ && glm::length(solids[0].pos - b.centre_) < 1e-5f &&
                      sameRotation(solids[0].rot, kIdentity);
  b.compound_.reset();
  if (single) {
    b.shape_ = solids[0].c->shape_.get();
    solids[0].c->childIndex_ = 0;
    b.colliders_.push_back(solids[0].c);
  } else {
    b.compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
    for (const Child& ch : solids) {
      ch.c->childIndex_ = b.compound_->getNumChildShapes();
      b.compound_->addChildShape(bt::pose(ch.pos - b.centre_, ch.rot), ch.c->shape_.get());
      b.colliders_.push_back(ch.c);
    }
    b.shape_ = b.compound_.get();
  }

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
    body.setFriction(solids[0].c->material_.friction);
    body.setRestitution(solids[0].c->material_.bounciness);
  }
  body.setWorldTransform(bt::pose(bodyPos + bodyRot * b.centre_, bodyRot));
  body.setInterpolationWorldTransform(body.getWorldTransform());
  b.lastKinematicPos_ = bodyPos;
  b.applyMassProperties();
  b.applyFlags();
  if (!b.kinematic_) {
    body.setLinearVelocity(bt::vec(v));
    body.setAngularVelocity(bt::vec(w));
  }
  b.pendingVelocity_ = b.pendingAngular_ = Vec3(0.0f);
  b.stamp_ = bt::poseStamp(bt0);
  addObject(body, true);
  if (b.useGravity_) body.setGravity(bt::vec(gravity_));

  for (const Child& ch : triggers) {
    ch.c->relative_ = glm::translate(Mat4(1.0f), ch.pos - b.centre_) * glm::mat4_cast(ch.rot);
    b.triggers_.push_back(ch.c);
    placeOwnObject(*ch.c);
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

void PhysicsWorld::sync() {
  while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
    std::vector<Collider*> colliders;
    colliders.swap(dirtyColliders_);
    for (Collider* c : colliders) {
      if (!c->dirty_) continue;
      c->dirty_ = false;
      rebuildCollider(*c);
    }
    std::vector<Rigidbody*> bodies;
    bodies.swap(dirtyBodies_);
    for (Rigidbody* b : bodies) {
      if (!b->dirty_) continue;
      b->dirty_ = false;
      rebuildBody(*b);
    }
  }
  if (jointsDirty_) {
    jointsDirty_ = false;
    for (HingeJoint* j : joints_)
      if (j->dirty_) rebuildJoint(*j);
  }
  syncPoses();
}

// Moves Bullet objects whose transforms code has moved since the last step.
void PhysicsWorld::syncPoses() {
  for (Rigidbody* b : bodies_) {
    if (!b->body_) {
      // Waiting for a valid pose.
      if (!b->dirty_ && bt::poseStamp(b->transform()) != b->stamp_) markDirty(*b);
      continue;
    }
    if (!b->body_->getCollisionShape()) continue;
    btRigidBody& body = *b->body_;
    if (b->gameObject().layer != b->layer_) {
      b->layer_ = b->gameObject().layer;
      removeObject(body, true);
      body.setUserIndex2(b->layer_);
      addObject(body, true);
      if (b->useGravity_) body.setGravity(bt::vec(gravity_));
    }
    const Transform& t = b->transform();
    const unsigned stamp = bt::poseStamp(t);
    if (stamp == b->stamp_) continue;
    b->stamp_ = stamp;
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (!isFinite(p) || !isFinite(q)) {
      Log::warning(fmt::format("\"{}\" was moved to a position that is not finite; the body stays", b->gameObject().name));
      continue;
    }
    body.setWorldTransform(bt::pose(p + q * b->centre_, q));
    if (!b->kinematic_) {
      body.setInterpolationWorldTransform(body.getWorldTransform());
      body.activate(true);
    }
    world_->updateSingleAabb(&body);
  }
  for (Collider* c : colliders_) {
    if (c->owner_) continue;
    if (!c->object_) {
      // Left out (a pose that was not finite, or no surface): try again once it moves.
      if (!c->dirty_ && bt::poseStamp(c->transform()) != c->stamp_) markDirty(*c);
      continue;
    }
    if (c->gameObject().layer != c->layer_) {
      c->layer_ = c->gameObject().layer;
      removeObject(*c->object_, false);
      c->object_->setUserIndex2(c->layer_);
      addObject(*c->object_, false);
    }
    const Transform& t = c->transform();
    const unsigned stamp = bt::poseStamp(t);
    if (stamp == c->stamp_) continue;
    c->stamp_ = stamp;
    if (!isFinite(t.position()) || !isFinite(t.rotation())) continue;
    c->object_->setWorldTransform(bt::pose(t.position() + t.rotation() * c->shapeOrigin(t.lossyScale()), t.rotation()));
    world_->updateSingleAabb(c->object_.get());
  }
}

// ---- stepping ----------------------------------------------------------------------------------------

void PhysicsWorld::beforeStep(float dt) {
  for (Rigidbody* b : bodies_) {
    if (!b->body_ || !b->body_->getCollisionShape()) continue;
    btRigidBody& body = *b->body_;
    if (b->kinematic_) {
      // Kinematic bodies carry the speed they were moved at, so what they hit is pushed along.
      // A jump of more than a few metres in one step is a teleport, not a push.
      const Vec3 p = b->transform().position();
      const Vec3 moved = p - b->lastKinematicPos_;
      body.setLinearVelocity(glm::length(moved) < 2.0f ? bt::vec(moved / dt) : btVector3(0, 0, 0));
      b->lastKinematicPos_ = p;
      continue;
    }
    if (!body.isActive()) continue;
    const unsigned k = b->constraints_;
    btVector3 v = body.getLinearVelocity() / (1.0f + b->drag_ * dt);
    btVector3 w = body.getAngularVelocity() / (1.0f + b->angularDrag_ * dt);
    for (int axis = 0; axis < 3; ++axis) {
      if (k & (RigidbodyConstraints::FreezePositionX << axis)) v[axis] = 0.0f;
      if (k & (RigidbodyConstraints::FreezeRotationX << axis)) w[axis] = 0.0f;
    }
    body.setLinearVelocity(v);
    body.setAngularVelocity(w);
  }
  for (HingeJoint* j : joints_)
    if (j->constraint_) j->applySettings();
}

void PhysicsWorld::afterStep(float) {
  for (Rigidbody* b : bodies_) {
    if (!b->body_ || !b->body_->getCollisionShape() || b->kinematic_) continue;
    btRigidBody& body = *b->body_;
    if (!body.isActive()) continue;
    btVector3 w = body.getAngularVelocity();
    const float speed = w.length();
    if (speed > b->maxAngularVelocity_ && speed > 0.0f) body.setAngularVelocity(w * (b->maxAngularVelocity_ / speed));
    const btTransform& tr = body.getWorldTransform();
    const Quat q = bt::rotationOf(tr);
    const Vec3 p = bt::vec(tr.getOrigin()) - q * b->centre_;
    if (!isFinite(p) || !isFinite(q)) {
      Log::error(fmt::format("\"{}\": the body's pose became invalid; it is stopped", b->gameObject().name));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      b->stamp_ = 0;
      continue;
    }
    b->transform().setPositionAndRotation(p, q);
    b->stamp_ = bt::poseStamp(b->transform());
  }
  // Triggers riding on bodies follow them.
  for (Rigidbody* b : bodies_) {
    if (!b->body_ || b->triggers_.empty()) continue;
    for (Collider* c : b->triggers_)
      if (c->object_) {
        c->object_->setWorldTransform(b->body_->getWorldTransform() *
                                      bt::pose(Vec3(c->relative_[3]), glm::quat_cast(c->relative_)));
        world_->updateSingleAabb(c->object_.get());
      }
  }
}

void PhysicsWorld::physicsStep(float dt) {
  if (!(dt > 0.0f)) return;
  sync();
  beforeStep(dt);
  world_->stepSimulation(dt, 0, dt);
  afterStep(dt);
  sendContacts();
}

// ---- contacts ----------------------------------------------------------------------------------------

void PhysicsWorld::collectPairs(PairMap& out) const {
  btCollisionDispatcher& d = bt_->dispatcher;
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kTouching) continue;
      Collider* a = colliderOf(m->getBody0(), pt.m_index0);
      Collider* b = colliderOf(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      if (a->instanceId() > b->instanceId()) std::swap(a, b);
      out.try_emplace(PairKey{a->instanceId(), b->instanceId()}, Pair{a, b, m});
    }
  }
}

void PhysicsWorld::dropPairsOf(const Collider& c) {
  std::erase_if(pairs_, [&](const auto& kv) { return kv.second.a == &c || kv.second.b == &c; });
}

namespace {

enum class ContactKind { Enter, Stay, Exit };

struct ContactEvent {
  Ref<Collider> a, b;
  ContactKind kind;
  bool trigger;
  const btPersistentManifold* manifold;
};

Collision describe(Collider& self, Collider& other, const btPersistentManifold* m) {
  Collision c;
  c.collider = Ref<Collider>(&other);
  c.gameObject = Ref<GameObject>(&other.gameObject());
  Rigidbody* otherBody = other.attachedRigidbody();
  Rigidbody* selfBody = self.attachedRigidbody();
  if (otherBody) c.rigidbody = Ref<Rigidbody>(otherBody);
  c.relativeVelocity = (otherBody ? otherBody->velocity() : Vec3(0.0f)) - (selfBody ? selfBody->velocity() : Vec3(0.0f));
  if (!m) return c;
  // Bullet's normal points from body 1 to body 0.
  const bool selfIsZero = m->getBody0()->getUserPointer() == &self ||
                          (selfBody && m->getBody0()->getUserPointer() == selfBody);
  Vec3 sum(0.0f);
  for (int k = 0; k < m->getNumContacts(); ++k) {
    const btManifoldPoint& pt = m->getContactPoint(k);
    if (pt.getDistance() > kTouching) continue;
    ContactPoint cp;
    const Vec3 n = bt::vec(pt.m_normalWorldOnB);
    cp.normal = selfIsZero ? n : -n;
    cp.point = bt::vec(selfIsZero ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
    cp.separation = pt.getDistance();
    sum += cp.normal;
    c.contacts.push_back(cp);
  }
  if (glm::length(sum) > 0.0f) c.normal = glm::normalize(sum);
  return c;
}

// The objects that hear about a collider's contacts: its own, and its body's when that differs.
template <class F>
void sendToCollider(Collider& c, F&& f) {
  GameObject& own = c.gameObject();
  sendTo(own, f);
  if (Rigidbody* b = c.attachedRigidbody(); b && &b->gameObject() != &own && !b->gameObject().isDestroyed())
    sendTo(b->gameObject(), f);
}

void deliver(const ContactEvent& e, Collider& self, Collider& other) {
  if (!self.inWorld() || !other.inWorld()) return;
  if (e.trigger) {
    switch (e.kind) {
      case ContactKind::Enter: sendToCollider(self, [&](Behaviour& b) { b.onTriggerEnter(other); }); break;
      case ContactKind::Stay: sendToCollider(self, [&](Behaviour& b) { b.onTriggerStay(other); }); break;
      case ContactKind::Exit: sendToCollider(self, [&](Behaviour& b) { b.onTriggerExit(other); }); break;
    }
    return;
  }
  Collision c = describe(self, other, e.kind == ContactKind::Enter ? e.manifold : nullptr);
  if (e.kind == ContactKind::Enter) sendToCollider(self, [&](Behaviour& b) { b.onCollisionEnter(c); });
  if (e.kind == ContactKind::Exit) sendToCollider(self, [&](Behaviour& b) { b.onCollisionExit(c); });
}

}  // namespace

void PhysicsWorld::sendContacts() {
  PairMap now;
  now.reserve(pairs_.size() + 16);
  collectPairs(now);
  std::vector<ContactEvent> events;
  for (auto& [key, p] : now) {
    const bool trigger = p.a->isTrigger() || p.b->isTrigger();
    auto it = pairs_.find(key);
    if (it == pairs_.end())
      events.push_back({Ref<Collider>(p.a), Ref<Collider>(p.b), ContactKind::Enter, trigger,
                        static_cast<const btPersistentManifold*>(p.manifold)});
    else if (trigger)
      events.push_back({Ref<Collider>(p.a), Ref<Collider>(p.b), ContactKind::Stay, true, nullptr});
  }
  for (auto& [key, p] : pairs_)
    if (!now.count(key))
      events.push_back({Ref<Collider>(p.a), Ref<Collider>(p.b), ContactKind::Exit,
                        p.a->isTrigger() || p.b->isTrigger(), nullptr});
  pairs_.swap(now);
  if (events.empty()) return;
  Engine::current().runPendingStarts();
  for (const ContactEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    deliver(e, *a, *b);
    if (e.a && e.b) deliver(e, *b, *a);
  }
}

PhysicsWorld::Counts PhysicsWorld::counts() const { return {bodies_.size(), colliders_.size(), pairs_.size()}; }

}  // namespace engine
