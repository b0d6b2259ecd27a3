#pragma once
// The physics module: one Bullet world stepped once per engine physics step. Components that are live
// (their object active, colliders enabled) register themselves; contacts are found by comparing the
// touching pairs of each step with the previous step's and sent to behaviours.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;
class HingeJoint;

class PhysicsWorld final : public Module {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The current engine's world, or null when none was added.
  static PhysicsWorld* current();

  void physicsStep(float dt) override;
  // Brings Bullet up to date with the components before a query: shapes and membership, the bodies'
  // poses once any transform has moved, and every layer once any has changed. Static colliders that code
  // moves are followed at the next step.
  void sync();

  // The live colliders, in no particular order.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }

  Vec3 gravity() const { return gravity_; }
  void setGravity(Vec3 g);
  void ignoreLayerCollision(int a, int b, bool ignore);
  bool getIgnoreLayerCollision(int a, int b) const;
  bool layersCollide(int a, int b) const;

  btDiscreteDynamicsWorld& bullet() { return *world_; }
  // The collider that a Bullet object (and compound child index) stands for.
  Collider* colliderOf(const btCollisionObject* o, int childIndex) const;
  // The body a Bullet object belongs to (a body's own, or a trigger riding on it); null for static ones.
  const Rigidbody* bodyOf(const btCollisionObject* o) const;

  // Registration (called by the components).
  void add(Collider& c);
  void remove(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  void add(HingeJoint& j);
  void remove(HingeJoint& j);
  void markDirty(Collider& c);
  void markDirty(Rigidbody& b);
  void markDirty(HingeJoint& j);
  // Moves a compound body's centre of mass by `delta` (object space) in place: the body keeps its world
  // pose and its joints keep their anchors. False when the body needs a rebuild instead.
  bool shiftCentreOfMass(Rigidbody& b, Vec3 delta);

  struct Counts {
    std::size_t bodies = 0, colliders = 0, touchingPairs = 0;
  };
  Counts counts() const;

  // Adds a component to the current world when it goes live; takes it out when it stops being live.
  template <class T>
  static void follow(T& component, bool live) {
    if (live) {
      if (PhysicsWorld* w = current()) w->add(component);
    } else if (component.world_) {
      component.world_->remove(component);
    }
  }

 private:
  struct Bullet;
  struct Pair {
    Collider* a;
    Collider* b;
    const void* manifold;  // where the contact points are, valid until the next step
  };
  struct PairKey {
    std::uint64_t a, b;
    bool operator==(const PairKey&) const = default;
  };
  struct PairHash {
    std::size_t operator()(const PairKey& k) const { return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
  };
  using PairMap = std::unordered_map<PairKey, Pair, PairHash>;
  // A collider that a body carries, posed in the body's frame.
  struct BodyPart {
    Collider* collider;
    Vec3 pos;
    Quat rot;
    float volume;
  };
  struct BodyParts {
    std::vector<BodyPart> solids, triggers;
  };
  void rebuildCollider(Collider& c);
  void rebuildBody(Rigidbody& b);
  BodyParts gatherParts(Rigidbody& b, Vec3 bodyPos, const Quat& bodyRot);
  void placeCentreOfMass(Rigidbody& b, const std::vector<BodyPart>& solids);
  void assembleShape(Rigidbody& b, const std::vector<BodyPart>& solids);
  void makeBulletBody(Rigidbody& b, const std::vector<BodyPart>& solids, Vec3 pos, const Quat& rot);
  void attachTriggers(Rigidbody& b, const std::vector<BodyPart>& triggers);
  void releaseBody(Rigidbody& b, bool collidersAlone);
  void rebuildJoint(HingeJoint& j);
  void detachCollider(Collider& c);
  void detachBody(Rigidbody& b);
  void detachJoint(HingeJoint& j);
  void addObject(btCollisionObject& o, bool isBody);
  void removeObject(btCollisionObject& o, bool isBody);
  void placeOwnObject(Collider& c);
  void rebuildDirty();
  void syncPoses();
  void syncBodyPoses();
  void syncColliderPoses();
  void beforeStep(float dt);
  void afterStep(float dt);
  void collectPairs(PairMap& out) const;
  void sendContacts();
  void dropPairsOf(const Collider& c);
  void readdAll();
  template <class T>
  void enlist(std::vector<T*>& list, T& item);
  template <class T>
  void delist(std::vector<T*>& list, std::vector<T*>& dirty, T& item);
  Rigidbody* findOwner(const Collider& c) const;
  bool allowPair(const btCollisionObject& a, const btCollisionObject& b) const;

  std::unique_ptr<Bullet> bt_;
  btDiscreteDynamicsWorld* world_ = nullptr;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, 32> ignore_{};  // bit b of row a: layers a and b do not collide

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<HingeJoint*> joints_;
  std::vector<Collider*> dirtyColliders_;
  std::vector<Rigidbody*> dirtyBodies_;
  bool jointsDirty_ = false;
  std::uint64_t posesSyncedAt_ = ~std::uint64_t(0), layersSyncedAt_ = ~std::uint64_t(0);
  PairMap pairs_;
};

}  // namespace engine
