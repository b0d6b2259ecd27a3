/*
 * Keeps a Bullet world in step with the engine's colliders, bodies and hinges. Registering a
 * component only marks it dirty; its Bullet side is made later in rebuildDirty, colliders first,
 * then bodies, then joints. physicsStep rebuilds, copies moved transforms into Bullet, applies
 * drag and frozen axes, simulates, writes the poses back and sends contacts last, while sync does
 * just the rebuilding and copying. Stamps and change counters tell moves made by code from poses
 * the step itself wrote. Bullet holds raw pointers to objects and shapes the components own, so
 * removal takes them out of the world first.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletTags.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace bt;

namespace {
// Fewer arrivals than this never cause the broadphase to be optimized.
constexpr std::size_t kManyArrivals = 64;

// A bouncy thing bounces on a dead floor: the livelier surface decides.
btScalar combinedBounciness(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}
}  // namespace

// Member order matters: `world` is built from the parts above it and, being last, is destroyed
// before them.
struct PhysicsWorld::Bullet {
  struct Filter : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    // Asked by the pair cache when two boxes begin to overlap; a refusal means no pair and so no
    // contacts.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
      auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
      return a && b && world->allowPair(*a, *b);
    }
  };
  // The broadphase reads an object's layer from user index 2, so that index must be set before the
  // object is added.
  explicit Bullet(const PhysicsWorld& w)
      : broadphase([](void* o) { return static_cast<const btCollisionObject*>(o)->getUserIndex2(); },
                   [&w](int a, int b) { return w.layersCollide(a, b); }) {}
  // Bullet's default pools hold 4096 contact manifolds and as many pair algorithms: 4.4 MB written
  // at every start. A race peaks at a few dozen of each; past the pools Bullet allocates one by one.
  static btDefaultCollisionConstructionInfo pools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }
  btDefaultCollisionConfiguration config{pools()};
  btCollisionDispatcher dispatcher{&config};
  LayeredBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  Filter filter;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>(*this)) {
  world_ = &bt_->world;
  // The filter follows this pointer for every candidate pair, so it is set before any object can
  // arrive.
  bt_->filter.world = this;
  bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
  world_->setGravity(bt::vec(gravity_));
  world_->getSolverInfo().m_numIterations = 10;
  // Static objects keep their boxes until the world moves them (syncColliderPoses); Bullet would
  // otherwise recompute every one of them each step.
  world_->setForceUpdateAllAabbs(false);
  // This is a global in Bullet, so the rule holds for every Bullet world in the process.
  gCalculateCombinedRestitutionCallback = &combinedBounciness;
}

PhysicsWorld::~PhysicsWorld() {
  // remove() edits these lists, so each loop walks a copy. Joints go first because their
  // constraints refer to the Bullet bodies.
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
  // Bullet's own setGravity passes over sleeping bodies, so the new value is given to each body
  // here.
  for (Rigidbody* b : bodies_)
    if (b->body_ && b->useGravity_) b->body_->setGravity(bt::vec(g));
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    Log::warning(fmt::format("Layer collision between {} and {}: layers run from 0 to 31; ignored", a, b));
    return;
  }
  // Adding every object afresh is costly, so a call that changes nothing stops here.
  if (getIgnoreLayerCollision(a, b) == ignore) return;
  const std::uint32_t bitA = 1u << a, bitB = 1u << b;
  // Both rows are written to keep the matrix symmetric: ignoring 3 and 5 sets bit 5 in ignore_[3]
  // and bit 3 in ignore_[5].
  ignore_[a] = ignore ? ignore_[a] | bitB : ignore_[a] & ~bitB;
  ignore_[b] = ignore ? ignore_[b] | bitA : ignore_[b] & ~bitA;
  readdAll();
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
  // A layer outside the matrix has no bits to read, so it counts as colliding with everything.
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (ignore_[a] >> b) & 1u;
}

bool PhysicsWorld::layersCollide(int a, int b) const { return !getIgnoreLayerCollision(a, b); }

bool PhysicsWorld::allowPair(const btCollisionObject& a, const btCollisionObject& b) const {
  if (!layersCollide(a.getUserIndex2(), b.getUserIndex2())) return false;
  // User index 3 packs how the object moves into its low two bits, with the trigger bit beside
  // them.
  const int ka = a.getUserIndex3(), kb = b.getUserIndex3();
  const bool trigger = (ka | kb) & kTriggerBit;
  const int ma = ka & 3, mb = kb & 3;
  // Something must move, and solid pairs need a dynamic side.
  if (ma == kStatic && mb == kStatic) return false;
  // Two kinematic sides, or a kinematic and a static one, pair up only when one is a trigger.
  if (ma != kDynamic && mb != kDynamic && !trigger) return false;
  const Rigidbody* oa = bodyOf(&a);
  // Parts of the same body never pair with each other, so a body does not set off its own
  // triggers. An object without a body passes.
  return !oa || oa != bodyOf(&b);
}

// Bullet's group and mask let everything through here; the layer matrix and allowPair do the
// filtering.
void PhysicsWorld::addObject(btCollisionObject& o, bool isBody) {
  if (isBody)
    world_->addRigidBody(static_cast<btRigidBody*>(&o), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  else
    world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Taking an object out also discards its broadphase pairs and cached contacts.
void PhysicsWorld::removeObject(btCollisionObject& o, bool isBody) {
  if (isBody)
    world_->removeRigidBody(static_cast<btRigidBody*>(&o));
  else
    world_->removeCollisionObject(&o);
}

// Pairs are filtered when they form, so a new matrix needs every object added afresh.
void PhysicsWorld::readdAll() {
  auto& objects = world_->getCollisionObjectArray();
  // Removal reorders Bullet's array, so the loops below work from a copy.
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
  // The slot is the index the item is about to get, and delist relies on it staying right.
  item.slot_ = list.size();
  list.push_back(&item);
  markDirty(item);
}

template <class T>
void PhysicsWorld::delist(std::vector<T*>& list, std::vector<T*>& dirty, T& item) {
  // The dirty list holds raw pointers, so a leaving item must not stay in it.
  if (item.dirty_) eraseOne(dirty, &item);
  item.dirty_ = false;
  // Removing slot 1 of 4 moves the item from slot 3 into slot 1 and corrects its slot_. For the
  // last item this is a harmless self-assignment.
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
  // Detaching comes before the shape is freed below, since Bullet or the owner's compound may
  // still point to it.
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
  // Releasing the body marks its colliders dirty, and with the body gone from the world they are
  // rebuilt under another body or on their own.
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
  // The flag keeps an item from being listed twice, however often it changes before the next
  // rebuild.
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
  // Joints have no dirty list; rebuildDirty scans them all when jointsDirty_ is set.
  j.dirty_ = true;
  jointsDirty_ = true;
}

// Walks from the collider's own object up through its parents, and the nearest body registered
// here wins. Bodies outside this world are passed over.
Rigidbody* PhysicsWorld::findOwner(const Collider& c) const {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->world_ == this) return rb;
  return nullptr;
}

const Rigidbody* PhysicsWorld::bodyOf(const btCollisionObject* o) const {
  if (o->getUserIndex() == kBodyObject) return static_cast<const Rigidbody*>(o->getUserPointer());
  if (o->getUserIndex() == kColliderObject) return static_cast<const Collider*>(o->getUserPointer())->owner_;
  return nullptr;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyObject) return nullptr;
  auto* b = static_cast<Rigidbody*>(o->getUserPointer());
  // A lone collider may be the body's whole shape, with no compound and thus no usable child
  // index, so the index is ignored.
  if (b->colliders_.size() == 1) return b->colliders_[0];
  if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= b->colliders_.size()) return nullptr;
  // colliders_ is kept in the same order as the compound's children, which makes the child index
  // valid here.
  return b->colliders_[static_cast<std::size_t>(childIndex)];
}

void PhysicsWorld::sync() {
  rebuildDirty();
  // Queries come many to a step: bodies are read again once anything has moved; the static colliders,
  // hundreds of them, at every step and once any layer has changed.
  if (ObjectLayer::anyChangeCount() != layersSyncedAt_) syncPoses();
  else if (Transform::anyChangeCount() != posesSyncedAt_) syncBodyPoses();
}

void PhysicsWorld::rebuildDirty() {
  // A scene's worth of objects arriving together leaves the broadphase trees lopsided. A steady stream
  // into a big world (a hundred projectiles a frame) does not, and rebuilding for it would cost a
  // whole-tree rebuild at every step.
  const std::size_t arrivals = dirtyColliders_.size() + dirtyBodies_.size();
  // With 64 arrivals in a total of 200, 256 >= 200 and the trees are optimized; with 100 in 2000,
  // 400 falls short. The totals already include the arrivals.
  const bool many = arrivals >= kManyArrivals && arrivals * 4 >= colliders_.size() + bodies_.size();
  while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
    std::vector<Collider*> colliders;
    // Swapped out so that marks made during the rebuilds land in the member lists, not in the one
    // being walked. A collider with an owner only marks its body, which is why bodies come second.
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
  // Joints come last because they need finished Bullet bodies, and releasing a body marks its
  // joints dirty.
  if (jointsDirty_) {
    jointsDirty_ = false;
    for (HingeJoint* j : joints_)
      if (j->dirty_) rebuildJoint(*j);
  }
  if (many) bt_->broadphase.optimize();
}

// Moves Bullet objects whose transforms code has moved since the last step, and follows layer changes.
void PhysicsWorld::syncPoses() {
  syncBodyPoses();
  syncColliderPoses();
}

void PhysicsWorld::syncBodyPoses() {
  posesSyncedAt_ = Transform::anyChangeCount();
  for (Rigidbody* b : bodies_) {
    if (!b->body_) {
      // Waiting for a valid pose.
      if (!b->dirty_ && bt::poseStamp(b->transform()) != b->stamp_) markDirty(*b);
      continue;
    }
    // A body whose shape was detached is not in the Bullet world, so there is nothing to move.
    if (!b->body_->getCollisionShape()) continue;
    btRigidBody& body = *b->body_;
    if (b->gameObject().layer != b->layer_) {
      b->layer_ = b->gameObject().layer;
      // The layer is read when the object is added, so it has to leave and return for the change
      // to count.
      removeObject(body, true);
      body.setUserIndex2(b->layer_);
      addObject(body, true);
      if (b->useGravity_) body.setGravity(bt::vec(gravity_));
    }
    const Transform& t = b->transform();
    const unsigned stamp = bt::poseStamp(t);
    // An equal stamp means the transform still holds what was last read or what afterStep wrote.
    if (stamp == b->stamp_) continue;
    // Stored even if the pose is refused below, so one bad move gives one warning.
    b->stamp_ = stamp;
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    if (!isFinite(p) || !isFinite(q)) {
      Log::warning(fmt::format("\"{}\" was moved to a position that is not finite; the body stays", b->gameObject().name));
      continue;
    }
    // Bullet places a body by its centre of mass. An unrotated object at height 2 with its centre
    // 0.5 above the origin goes in at 2.5.
    body.setWorldTransform(bt::pose(p + q * b->centre_, q));
    if (!b->kinematic_) {
      body.setInterpolationWorldTransform(body.getWorldTransform());
      // A sleeping body would otherwise hang where it was put.
      body.activate(true);
    }
    // Boxes of inactive objects are not refreshed during a step, so a moved one is updated by
    // hand.
    world_->updateSingleAabb(&body);
  }
}

void PhysicsWorld::syncColliderPoses() {
  layersSyncedAt_ = ObjectLayer::anyChangeCount();
  for (Collider* c : colliders_) {
    // Colliders on a body are placed through that body: solids by its shape, triggers in
    // afterStep.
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
    // The object stays at its last valid pose until the transform changes again.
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
      // This is the travel since the last step: 0.1 in a step of 0.02 s gives a speed of 5, while
      // 2 or more gives zero.
      const Vec3 moved = p - b->lastKinematicPos_;
      body.setLinearVelocity(glm::length(moved) < 2.0f ? bt::vec(moved / dt) : btVector3(0, 0, 0));
      b->lastKinematicPos_ = p;
      continue;
    }
    if (!body.isActive()) continue;
    const unsigned k = b->constraints_;
    // Dividing, rather than subtracting, cannot turn the motion round however large the drag: drag
    // 0.5 over 0.02 s divides by 1.01, taking 10 to about 9.9. Bullet's own damping is set to zero
    // when the body is built.
    btVector3 v = body.getLinearVelocity() / (1.0f + b->drag_ * dt);
    btVector3 w = body.getAngularVelocity() / (1.0f + b->angularDrag_ * dt);
    for (int axis = 0; axis < 3; ++axis) {
      // Shifting the X flag by the axis number reaches Y and Z, so the three flags must stay on
      // adjacent bits in that order.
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
    // Scaling the whole vector keeps the spin's axis: 20 with a limit of 7 is multiplied by 0.35.
    if (speed > b->maxAngularVelocity_ && speed > 0.0f) body.setAngularVelocity(w * (b->maxAngularVelocity_ / speed));
    const btTransform& tr = body.getWorldTransform();
    const Quat q = bt::rotationOf(tr);
    // Undoes the centre offset added in syncBodyPoses, giving back the object's own origin.
    const Vec3 p = bt::vec(tr.getOrigin()) - q * b->centre_;
    if (!isFinite(p) || !isFinite(q)) {
      Log::error(fmt::format("\"{}\": the body's pose became invalid; it is stopped", b->gameObject().name));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      // Unless the transform's stamp is itself 0, the next sync sees a difference and puts the
      // body back at the transform's pose.
      b->stamp_ = 0;
      continue;
    }
    b->transform().setPositionAndRotation(p, q);
    // Writing the transform changes its stamp; recording it keeps the next sync from taking this
    // for a move by code.
    b->stamp_ = bt::poseStamp(b->transform());
  }
  // Triggers riding on bodies follow them.
  for (Rigidbody* b : bodies_) {
    // Kinematic and sleeping bodies, skipped above, are included here, since their triggers must
    // follow too.
    if (!b->body_ || b->triggers_.empty()) continue;
    for (Collider* c : b->triggers_)
      if (c->object_) {
        // relative_ is measured from the centre of mass, as is Bullet's body transform, so the two
        // multiply directly.
        c->object_->setWorldTransform(b->body_->getWorldTransform() *
                                      bt::pose(Vec3(c->relative_[3]), glm::quat_cast(c->relative_)));
        world_->updateSingleAabb(c->object_.get());
      }
  }
}

void PhysicsWorld::physicsStep(float dt) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  rebuildDirty();
  syncPoses();
  beforeStep(dt);
  // Zero substeps makes Bullet advance once by exactly dt instead of saving up time for fixed
  // steps.
  world_->stepSimulation(dt, 0, dt);
  afterStep(dt);
  // The bodies' transforms now show what Bullet holds.
  posesSyncedAt_ = Transform::anyChangeCount();
  // Runs after the counter is recorded, so transforms moved by callbacks are noticed by the next
  // sync.
  sendContacts();
}

PhysicsWorld::Counts PhysicsWorld::counts() const { return {bodies_.size(), colliders_.size(), pairs_.size()}; }

}  // namespace engine

