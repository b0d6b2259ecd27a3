// Contacts: the touching pairs of each step compared with the last step's, sent as enter, stay and
// exit moments to the behaviours of both sides.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Contact points farther apart than this do not count as touching.
constexpr float kTouching = 0.01f;

// Sends a moment to the enabled, started behaviours on an object.
template <class F>
void sendTo(GameObject& o, F&& f) {
  auto components = o.components();
  for (auto& c : components) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    // Tested afresh for each behaviour just before its call, so one that an earlier callback
    // disabled or destroyed hears nothing.
    if (b && !b->isDestroyed() && b->hasStarted() && b->isActiveAndEnabled()) Engine::guarded(b, f);
  }
}

}  // namespace

// Fills `out` with one entry per touching collider pair. Bullet keeps manifolds per pair of
// objects, so a single manifold between two compounds can yield several collider pairs; the child
// index stored in each point tells them apart.
void PhysicsWorld::collectPairs(PairMap& out) const {
  btDispatcher& d = *world_->getDispatcher();
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kTouching) continue;
      Collider* a = colliderOf(m->getBody0(), pt.m_index0);
      Collider* b = colliderOf(m->getBody1(), pt.m_index1);
      if (!a || !b || a == b) continue;
      // Bullet may put either object first. Ordering by instance id gives a pair the same key at
      // every step: ids 9 and 4 are stored as {4, 9} both ways round.
      if (a->instanceId() > b->instanceId()) std::swap(a, b);
      // A pair with several points keeps the manifold of the first one found; later points change
      // nothing.
      out.try_emplace(PairKey{a->instanceId(), b->instanceId()}, Pair{a, b, m});
    }
  }
}

// pairs_ holds raw collider pointers across steps, so a collider's pairs must go before it does.
// Pairs dropped here send no exit.
void PhysicsWorld::dropPairsOf(const Collider& c) {
  std::erase_if(pairs_, [&](const auto& kv) { return kv.second.a == &c || kv.second.b == &c; });
}

namespace {

enum class ContactKind { Enter, Stay, Exit };

// Queued first and delivered later, when callbacks may already have destroyed a collider; hence
// Refs, which are checked again before use.
struct ContactEvent {
  Ref<Collider> a, b;
  ContactKind kind;
  bool trigger;
  const btPersistentManifold* manifold;
};

// Describes the contact as `self` sees it: the other side's components, its velocity less self's,
// and normals pointing towards self. A side without a body counts as standing still. With a null
// manifold the contact points and normal keep their defaults.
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
    // Bullet's normal already points at body 0, so it is flipped only when self is body 1.
    cp.normal = selfIsZero ? n : -n;
    cp.point = bt::vec(selfIsZero ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
    cp.separation = pt.getDistance();
    sum += cp.normal;
    c.contacts.push_back(cp);
  }
  // Opposing normals can cancel to a zero sum, which cannot be normalized; the default normal
  // stays then.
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

// Tells one side about the other; sendContacts calls it twice with the roles swapped. The world
// check drops events whose colliders an earlier callback removed.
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
  // Only an enter carries contact points, because an exit has no current manifold to read.
  Collision c = describe(self, other, e.kind == ContactKind::Enter ? e.manifold : nullptr);
  if (e.kind == ContactKind::Enter) sendToCollider(self, [&](Behaviour& b) { b.onCollisionEnter(c); });
  if (e.kind == ContactKind::Exit) sendToCollider(self, [&](Behaviour& b) { b.onCollisionExit(c); });
}

}  // namespace

// Compares this step's pairs with pairs_. New pairs give an enter, missing ones an exit, and
// lasting ones a stay only if a trigger is involved. Events are gathered before any is sent, so
// callbacks never run while either map is being walked.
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
  // Stored before delivery, so a collider removed inside a callback is dropped from the set the
  // next step compares with.
  pairs_.swap(now);
  if (events.empty()) return;
  // sendTo skips behaviours that have not started, so waiting starts run first.
  Engine::current().runPendingStarts();
  for (const ContactEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    deliver(e, *a, *b);
    // The first delivery may have destroyed either collider, so both Refs are tested again.
    if (e.a && e.b) deliver(e, *b, *a);
  }
}


}  // namespace engine
