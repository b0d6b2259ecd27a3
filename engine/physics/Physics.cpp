/*
 * Answers ray and sphere queries against the current physics world and passes layer and gravity
 * settings on to it. Both ray calls go through cast(), which checks its input, lets the broadphase
 * feed candidates to RayWalk, and sorts what RayCollector kept. RayWalk tests boxes and spheres
 * itself and leaves other shapes to Bullet; either way a hit ends in
 * RayCollector::addSingleResult, which filters it by collider. overlapSphere() first gathers
 * candidates by box, then tests them one at a time. With no world the queries log a warning and
 * return nothing.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine::Physics {

namespace {

// Bullet loses precision on endless rays.
constexpr float kLongestRay = 100000.0f;

// For calls that should warn when there is no world; the getters ask PhysicsWorld::current()
// themselves and stay quiet. The caller must still check for null.
PhysicsWorld* world(const char* what) {
  PhysicsWorld* w = PhysicsWorld::current();
  if (!w) Log::warning(std::string(what) + ": there is no physics world");
  return w;
}

// The range test comes first because an out-of-range shift is undefined. With mask 5, layers 0 and
// 2 pass and layer 1 does not.
bool layerIn(int layer, LayerMask mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

// Keeps at most one hit per collider. With `all` off, a kept hit lowers m_closestHitFraction, so
// farther shapes drop out; with it on, the fraction stays at 1 and farther colliders are kept too.
// `dir` must have unit length, since a distance is a fraction times `length`.
struct RayCollector : btCollisionWorld::RayResultCallback {
  PhysicsWorld& world;
  Vec3 origin, dir;
  float length;
  LayerMask mask;
  bool triggers;
  bool all;
  const Rigidbody* ignore;
  std::vector<RaycastHit> hits;

  RayCollector(PhysicsWorld& w, Vec3 o, Vec3 d, float len, LayerMask m, bool t, bool a, const Rigidbody* i)
      : world(w), origin(o), dir(d), length(len), mask(m), triggers(t), all(a), ignore(i) {
    // The default sub-simplex cast loses centimetres on large boxes; wheels need better.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  // A first filter on the whole object, before its shape is tested. addSingleResult checks the
  // layer again by collider, because one object may carry several.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const int layer = o->getUserIndex2();
    if (layer == kIgnoreRaycastLayer || !layerIn(layer, mask)) return false;
    return !ignore || world.bodyOf(o) != ignore;
  }

  // Returning m_closestHitFraction unchanged drops the hit and leaves the ray's reach as it was.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Collider* c = world.colliderOf(r.m_collisionObject, child);
    if (!c || (ignore && c->attachedRigidbody() == ignore)) return m_closestHitFraction;
    const int layer = c->gameObject().layer;
    if (layer == kIgnoreRaycastLayer || !layerIn(layer, mask)) return m_closestHitFraction;
    if (c->isTrigger() && !triggers) return m_closestHitFraction;
    if (c->contains(origin)) return m_closestHitFraction;
    for (RaycastHit& h : hits)
      if (h.collider == c) {
        // A collider made of many triangles can report several times; the nearest stands. With
        // length 10 and a hit kept at 4, a fraction of 0.3 replaces it and 0.5 is dropped.
        if (r.m_hitFraction * length >= h.distance) return m_closestHitFraction;
        // The erase invalidates the loop's iterators, so the break must follow at once.
        hits.erase(std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& x) { return x.collider == c; }));
        break;
      }
    RaycastHit h;
    h.collider = Ref<Collider>(c);
    h.isTrigger = c->isTrigger();
    h.gameObject = Ref<GameObject>(&c->gameObject());
    if (Rigidbody* b = c->attachedRigidbody()) h.rigidbody = Ref<Rigidbody>(b);
    h.distance = r.m_hitFraction * length;
    h.point = origin + dir * h.distance;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.length2() > 0.0f) n.normalize();
    h.normal = bt::vec(n);
    if (!all) {
      hits.clear();
      m_closestHitFraction = r.m_hitFraction;
    }
    m_collisionObject = r.m_collisionObject;
    hits.push_back(h);
    return m_closestHitFraction;
  }
};

// Boxes and spheres are met exactly here; Bullet's general convex cast is many times slower.
bool rayMeetsBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& to,
                 btScalar& fraction, btVector3& normal) {
  // In the box's own frame its faces line up with the axes, so each axis gives one span of the
  // ray. For half-size 1 and a ray from x = -3 to 7, the span is 0.2 to 0.4: the ray enters at 0.2
  // through the -x face.
  const btTransform inv = pose.inverse();
  const btVector3 a = inv * from;
  const btVector3 d = inv * to - a;
  btScalar enter = 0, leave = 1;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces would divide by nearly zero; it misses unless it starts
    // between them.
    if (btFabs(d[i]) < btScalar(1e-12)) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
    btScalar s = -1;  // in through the face on the negative side
    if (t0 > t1) std::swap(t0, t1), s = 1;
    // The latest entry and the earliest exit bound the overlap of the spans. Since enter begins at
    // 0, a start inside the box or on its surface sets no axis.
    if (t0 > enter) enter = t0, axis = i, side = s;
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;  // starts inside
  btVector3 n(0, 0, 0);
  n[axis] = side;
  normal = pose.getBasis() * n;
  fraction = enter;
  return true;
}

bool rayMeetsSphere(const btVector3& centre, btScalar radius, const btVector3& from, const btVector3& to,
                    btScalar& fraction, btVector3& normal) {
  // Solves a t^2 + 2bt + c = 0 for the fraction t. For radius 1 at the origin and a ray from x =
  // -3 to 7: a = 100, b = -30, c = 8, disc = 100, so t = 0.2.
  const btVector3 d = to - from, m = from - centre;
  const btScalar a = d.length2(), b = m.dot(d), c = m.length2() - radius * radius;
  if (c <= 0 || a <= 0) return false;  // starts inside, or no ray
  const btScalar disc = b * b - a * c;
  if (b > 0 || disc < 0) return false;
  // The smaller root is where the ray enters; with c > 0 and b <= 0 it cannot be negative.
  const btScalar t = (-b - btSqrt(disc)) / a;
  if (t > 1) return false;
  fraction = t;
  normal = (m + d * t).normalized();
  return true;
}

// Walks the broadphase along the ray and tests each object it passes, as btCollisionWorld::rayTest
// does, but with exact answers for boxes and spheres.
struct RayWalk : btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform fromPose, toPose;
  RayCollector& results;

  RayWalk(const btVector3& f, const btVector3& t, RayCollector& r) : from(f), to(t), results(r) {
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse instead of a division by zero.
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    // The inverses come from a unit direction, so this limit is in world units: the ray's length.
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (results.m_closestHitFraction == btScalar(0)) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!results.needsCollision(o->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (exact(*shape)) {
      report(o, *shape, o->getWorldTransform(), -1);
    } else if (const auto* compound = compoundOfExactShapes(*shape)) {
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        report(o, *compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i), i);
    } else {
      btCollisionWorld::rayTestSingle(fromPose, toPose, o, shape, o->getWorldTransform(), results);
    }
    return true;
  }

  static bool exact(const btCollisionShape& s) {
    return s.getShapeType() == BOX_SHAPE_PROXYTYPE || s.getShapeType() == SPHERE_SHAPE_PROXYTYPE;
  }
  // One child that is neither box nor sphere, a nested compound included, sends the whole compound
  // to Bullet, so report() may choose its cast by telling boxes from the rest.
  static const btCompoundShape* compoundOfExactShapes(const btCollisionShape& s) {
    if (s.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return nullptr;
    const auto& compound = static_cast<const btCompoundShape&>(s);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
      if (!exact(*compound.getChildShape(i))) return nullptr;
    return &compound;
  }

  // A box or ball met by the ray goes to the results as Bullet would send it (with the compound child).
  void report(const btCollisionObject* o, const btCollisionShape& shape, const btTransform& pose, int child) {
    btScalar fraction = 1;
    btVector3 normal;
    const bool hit =
        shape.getShapeType() == BOX_SHAPE_PROXYTYPE
            ? rayMeetsBox(pose, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), from, to, fraction, normal)
            : rayMeetsSphere(pose.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius(), from, to, fraction,
                             normal);
    if (!hit || fraction >= results.m_closestHitFraction) return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    // Bullet passes a compound's child index in m_triangleIndex too, and addSingleResult reads it
    // from there.
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult r(o, child >= 0 ? &info : nullptr, normal, fraction);
    results.addSingleResult(r, true);
  }
};

std::vector<RaycastHit> cast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, bool triggers, bool all,
                             const Rigidbody* ignore = nullptr) {
  PhysicsWorld* w = world("Raycast");
  if (!w) return {};
  const float len = glm::length(direction);
  if (!isFinite(origin) || !isFinite(direction) || !(len > 1e-9f) || std::isnan(maxDistance)) {
    Log::warning("Raycast with an origin or direction that is not finite, or no direction; no hit");
    return {};
  }
  if (!(maxDistance > 0.0f)) return {};
  const Vec3 dir = direction / len;
  // kInfinity becomes 100000 here; an endless ray would have no finite end point.
  const float length = std::min(maxDistance, kLongestRay);
  w->sync();
  RayCollector cb(*w, origin, dir, length, mask, triggers, all, ignore);
  RayWalk walk(bt::vec(origin), bt::vec(origin + dir * length), cb);
  w->bullet().getBroadphase()->rayTest(walk.from, walk.to, walk);
  // Hits arrive in the order the broadphase offers objects, not by distance.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return std::move(cb.hits);
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  PhysicsWorld& world;
  const btCollisionObject* probe;
  LayerMask mask;
  std::vector<Collider*> found;
  OverlapCollector(PhysicsWorld& w, const btCollisionObject* p, LayerMask m) : world(w), probe(p), mask(m) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return o != probe && layerIn(o->getUserIndex2(), mask);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance is a gap: Bullet can also report points that do not touch yet.
    if (cp.getDistance() > 0.0f) return 0;
    // Bullet may swap the two objects, so which side is the probe is worked out for each point.
    const bool firstIsProbe = w0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
    // Compound children report their index on the wrapper of the child, so climb to the object.
    Collider* c = world.colliderOf(other->getCollisionObject(), firstIsProbe ? index1 : index0);
    if (c && layerIn(c->gameObject().layer, mask) && std::find(found.begin(), found.end(), c) == found.end())
      found.push_back(c);
    return 0;
  }
};

// The point of triangle abc nearest to p.
btVector3 nearestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  // These products tell which corner, edge or face region p lies in; the corner and edge cases
  // must be ruled out before the face formula holds.
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  // Beyond edge ab, vc is not positive. With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p =
  // (1,-2,0), d1 = 4 and d3 = -12, so the answer lies a quarter along ab: (1,0,0).
  const btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  // Over the face. For the same triangle and p = (1,1,5), va, vb and vc are 128, 64 and 64, so ab
  // and ac both weigh 0.25, giving (1,1,0).
  const btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

// Whether any triangle of a mesh or terrain comes within the ball. Bullet's contact test would work
// out the contact with every triangle under the ball; one that touches is all an overlap needs.
bool ballMeetsConcave(const btCollisionObject& o, const btVector3& centre, btScalar radius) {
  struct Touch : btTriangleCallback {
    btVector3 centre;
    btScalar radius2;
    bool met = false;
    void processTriangle(btVector3* t, int, int) override {
      // The callback cannot stop Bullet's walk, so after the first touch the remaining triangles
      // skip the arithmetic. Lengths are compared squared, and exact touching counts.
      if (!met && (nearestOnTriangle(centre, t[0], t[1], t[2]) - centre).length2() <= radius2) met = true;
    }
  } touch;
  // Triangles are handed over in the object's own space, so the centre is taken there.
  touch.centre = o.getWorldTransform().invXform(centre);
  touch.radius2 = radius * radius;
  const btVector3 reach(radius, radius, radius);
  static_cast<const btConcaveShape*>(o.getCollisionShape())->processAllTriangles(&touch, touch.centre - reach,
                                                                                  touch.centre + reach);
  return touch.met;
}

struct Candidates : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*> objects;
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

}  // namespace

std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, bool hitTriggers,
                                  const Rigidbody* ignore) {
  auto hits = cast(origin, direction, maxDistance, mask, hitTriggers, false, ignore);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, bool hitTriggers) {
  return cast(origin, direction, maxDistance, mask, hitTriggers, true);
}

std::vector<Collider*> overlapSphere(Vec3 centre, float radius, LayerMask mask) {
  PhysicsWorld* w = world("Overlap sphere");
  if (!w) return {};
  if (!isFinite(centre) || !std::isfinite(radius) || radius < 0.0f) {
    Log::warning("Overlap sphere with a centre or radius that is not finite or negative; nothing found");
    return {};
  }
  w->sync();
  // Radius 0 is accepted and acts as a tiny ball, so a point can be queried.
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::vec(centre)));
  OverlapCollector cb(*w, &probe, mask);
  Candidates near;
  const btVector3 reach(sphere.getRadius(), sphere.getRadius(), sphere.getRadius());
  w->bullet().getBroadphase()->aabbTest(bt::vec(centre) - reach, bt::vec(centre) + reach, near);
  for (btCollisionObject* o : near.objects) {
    // contactPairTest does not ask needsCollision itself, so the layer filter is applied here.
    if (!cb.needsCollision(o->getBroadphaseHandle())) continue;
    if (!o->getCollisionShape()->isConcave()) {
      w->bullet().contactPairTest(&probe, o, cb);
      continue;
    }
    Collider* c = w->colliderOf(o, 0);
    // The triangle walk is the costly test, so it comes last in the condition.
    if (c && layerIn(c->gameObject().layer, mask) && std::find(cb.found.begin(), cb.found.end(), c) == cb.found.end() &&
        ballMeetsConcave(*o, bt::vec(centre), sphere.getRadius()))
      cb.found.push_back(c);
  }
  return std::move(cb.found);
}

void ignoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* w = world("Layer collision")) w->ignoreLayerCollision(a, b, ignore);
}

bool getIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* w = PhysicsWorld::current();
  return w && w->getIgnoreLayerCollision(a, b);
}

Vec3 gravity() {
  PhysicsWorld* w = PhysicsWorld::current();
  // Without a world this gives the usual 9.81 downward along y, with no warning.
  return w ? w->gravity() : Vec3(0.0f, -9.81f, 0.0f);
}

void setGravity(Vec3 g) {
  if (PhysicsWorld* w = world("Gravity")) w->setGravity(g);
}

}  // namespace engine::Physics
