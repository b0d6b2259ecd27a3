#pragma once
// A hinge between the body on this object and a connected body (or the world).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class btHingeConstraint;

namespace engine {

class Rigidbody;
class PhysicsWorld;

struct JointSpring {
  float spring = 0.0f;          // N m per radian away from the target
  float damper = 0.0f;          // N m per radian per second
  float targetPosition = 0.0f;  // degrees
};

struct JointMotor {
  float targetVelocity = 0.0f;  // degrees per second
  float force = 0.0f;           // the most torque the motor may use
  bool freeSpin = false;        // drives but never brakes
};

struct JointLimits {
  float min = 0.0f;  // degrees
  float max = 0.0f;
};

class HingeJoint final : public Component {
 public:
  HingeJoint();
  ~HingeJoint() override;

  // In the object's local space.
  Vec3 axis() const { return axis_; }
  void setAxis(Vec3 a);
  Vec3 anchor() const { return anchor_; }
  void setAnchor(Vec3 a);
  Rigidbody* connectedBody() const { return connected_.get(); }
  void setConnectedBody(Rigidbody* body);  // null: the world

  bool useSpring() const { return useSpring_; }
  void setUseSpring(bool on) { useSpring_ = on; }
  const JointSpring& spring() const { return spring_; }
  void setSpring(const JointSpring& s);  // replaces the whole record
  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool on);
  const JointMotor& motor() const { return motor_; }
  void setMotor(const JointMotor& m);  // replaces the whole record
  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool on);
  const JointLimits& limits() const { return limits_; }
  void setLimits(const JointLimits& l);

  // Degrees about the axis (zero where the joint was made, for bodies made alike or hinged to the
  // world) and degrees per second of this body relative to the connected one.
  float angle() const;
  float velocity() const;

 protected:
  void onLiveChanged(bool live) override;
  void onDestroyed() override;

 private:
  friend class PhysicsWorld;
  void applySettings();

  Vec3 axis_{1.0f, 0.0f, 0.0f};
  Vec3 anchor_{0.0f};
  Ref<Rigidbody> connected_;
  bool useSpring_ = false, useMotor_ = false, useLimits_ = false;
  JointSpring spring_;
  JointMotor motor_;
  JointLimits limits_;

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btHingeConstraint> constraint_;
  Rigidbody* builtA_ = nullptr;
  Rigidbody* builtB_ = nullptr;
  bool dirty_ = false;
};

}  // namespace engine
