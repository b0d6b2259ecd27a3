#pragma once
// A monster truck built from one chassis body and eight hinges: four steering hinges whose springs
// turn the wheels and four wheel hinges whose motors spin them. It drives by the input axes, plays its
// engine, steadies itself in the air and gets back on its wheels when it lies on its roof.
#include <array>

#include "engine/anim/Curve.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"

namespace engine {
class AudioSource;
class HingeJoint;
class Rigidbody;
}  // namespace engine

class MonsterTruckController : public engine::Behaviour {
 public:
  float speedSensitivity = 20.0f;
  float counterTFactor = 0.5f;
  float maxSpeed = 20.0f;
  float torque = 0.0f;
  engine::Curve<float> torqueCurve;
  engine::Curve<float> angularSpeedCurve;
  float angularSpeed = 100.0f;
  float MaxTurnAngle = 0.0f;
  float downForce = 0.0f;
  bool allWheelDrive = true;
  bool allWheelTurn = false;
  bool allWheelBrake = true;
  float Raydistance = 0.0f;
  float skidWidth = 0.5f;
  engine::LayerMask drivable = 0;
  engine::Ref<engine::GameObject> centerOfMass;
  std::array<engine::Ref<engine::HingeJoint>, 4> steeringJoint;  // 0, 1 front; 2, 3 rear
  std::array<engine::Ref<engine::HingeJoint>, 4> wheelJoints;    // 2, 3 rear
  engine::Ref<engine::AudioSource> engineSound;
  float minPitch = 0.0f;
  float maxPitch = 0.0f;
  float AnimSensivitity = 0.0f;
  float resetTimerInMs = 10.0f;  // counts down by 3 a second of physics time on the roof
  float nitroAmount = 1.5f;

  void onStart() override;
  void onPhysicsStep() override;
  void onCollisionEnter(engine::Collision& collision) override;
  void onCollisionExit(engine::Collision& collision) override;
  void onEditorDraw() override;

  bool grounded();
  void resetVehicle();
  void instantVehicleReset();

  float forwardSpeed() const { return speed; }
  float boostFactor() const { return boost; }

 private:
  void soundManager();
  void turnLogic();
  void accelarationLogic();
  void brakeLogic();
  void addBoost(float amount);
  void StartAnim();
  void AddDownForce();
  void counterTorque();
  void moveCentreOfMass(engine::Vec3 towards, float fraction);
  void putBackOnWheels();
  engine::Vec3 centreOfMassTarget() const;

  float speed = 0.0f;
  engine::Ref<engine::Rigidbody> rb;
  float horizontalInput = 0.0f;
  float verticalInput = 0.0f;
  float localResetTimer = 10.0f;
  float boost = 1.0f;
};
