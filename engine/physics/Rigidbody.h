#pragma once
// A moving body. Its colliders are those on its object and on descendants without a body of their own.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Collider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Per-axis freezes in world axes (the bit values follow the usual editor's).
namespace RigidbodyConstraints {
constexpr unsigned None = 0;
constexpr unsigned FreezePositionX = 1u << 1, FreezePositionY = 1u << 2, FreezePositionZ = 1u << 3;
constexpr unsigned FreezeRotationX = 1u << 4, FreezeRotationY = 1u << 5, FreezeRotationZ = 1u << 6;
constexpr unsigned FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr unsigned FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr unsigned FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void setMass(float kg);  // > 0; anything else is logged and ignored
  // v <- v / (1 + drag * dt) every step.
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  // A kinematic body follows its transform and pushes dynamic ones; switching keeps the pose.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool on);
  unsigned constraints() const { return constraints_; }
  void setConstraints(unsigned freezes);

  // Local to the object. Until set, it is the volume-weighted centre of the colliders.
  Vec3 centreOfMass() const;
  void setCentreOfMass(Vec3 local);  // keeps the body's world pose
  void resetCentreOfMass();
  Vec3 worldCentreOfMass() const;

  // Metres per second; angular in radians per second about world axes.
  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float w);
  Vec3 pointVelocity(Vec3 worldPoint) const;
  Vec3 position() const;
  Quat rotation() const;

  void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void addRelativeForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vec3 t, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 f, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  // Pushes away from `centre`, scaled by 1 - distance / radius (nothing beyond the radius; a radius of
  // 0 or less reaches everywhere at full force). The upwards modifier lowers the apparent centre.
  void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void sleep();
  void wakeUp();

  // The Bullet body while in the world (for joints and the vehicle package).
  btRigidBody* bulletBody() const { return body_.get(); }
  bool inWorld() const { return world_ != nullptr; }

 protected:
  void onLiveChanged(bool live) override;
  void onDestroyed() override;

 private:
  friend class PhysicsWorld;
  bool simulated() const;
  bool finite(Vec3 v, const char* what) const;  // logs a value that is not
  void applyMassProperties();
  void applyFlags();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  unsigned constraints_ = RigidbodyConstraints::None;
  bool customCentre_ = false;
  Vec3 centre_{0.0f};  // local centre of mass (object space, unscaled)
  Vec3 pendingVelocity_{0.0f}, pendingAngular_{0.0f};

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> colliders_;  // compound children in order
  std::vector<Collider*> triggers_;   // triggers moving with the body (own Bullet objects)
  btCollisionShape* shape_ = nullptr;  // the compound, or the only child's shape
  unsigned stamp_ = 0;
  int layer_ = 0;
  bool dirty_ = false;
  Vec3 lastKinematicPos_{0.0f};
  std::size_t slot_ = 0;
};

}  // namespace engine
