/*
 * Each physics step reads the axes into members, turns them into hinge springs, motor settings and
 * wheel constraints, and then sets forces and the centre of mass by ground contact. The order
 * matters, because the helpers take speed and both inputs from those members and not as arguments.
 * The sound is updated before they are refreshed, so it follows the previous step's values. The
 * collision callbacks also set the centre of mass, and the gradual shifts of later steps start
 * from wherever they left it.
 */
#include "race/truck/MonsterTruckController.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Gizmos.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SkidMarks.h"
#include "race/GameManager.h"

using namespace engine;

namespace {
// A value over a scene-set maximum; a maximum of zero or less gives 0 rather than a division by it.
float over(float value, float maximum) { return maximum > 0.0f ? value / maximum : 0.0f; }
// Null when the hinge is unset or its object has no body, so callers must test the result.
Rigidbody* bodyOf(const Ref<HingeJoint>& j) { return j ? j->gameObject().getComponent<Rigidbody>() : nullptr; }
}  // namespace

void MonsterTruckController::onStart() {
  // The engine starts silent, and soundManager then raises its volume little by little.
  if (engineSound) {
    engineSound->setPitch(0.0f);
    engineSound->setVolume(0.0f);
    engineSound->play();
  }
  // resetVehicle uses up the public timer itself, so the scene-set value is kept here to restore
  // it.
  localResetTimer = resetTimerInMs;
  rb = Ref<Rigidbody>(gameObject().getComponent<Rigidbody>());
  if (rb) rb->setCentreOfMass(Vec3(0.0f));
  if (auto* marks = findObjectOfType<SkidMarks>()) marks->markWidth = skidWidth;
}

void MonsterTruckController::onPhysicsStep() {
  if (!rb) return;
  soundManager();
  // The z part in the truck's own frame is signed: negative while it rolls backwards.
  speed = transform().inverseTransformDirection(rb->velocity()).z;
  horizontalInput = Input::getAxis("Horizontal");
  verticalInput = Input::getAxis("Vertical");
  turnLogic();
  accelarationLogic();
  brakeLogic();
  if (grounded()) {
    StartAnim();
    AddDownForce();
  } else {
    moveCentreOfMass(centreOfMassTarget(), 0.1f);
    counterTorque();
  }
  // Coasting loses about 3% of the whole velocity each step, vertical part included: 20 becomes
  // about 19.4.
  if (verticalInput == 0.0f) rb->setVelocity(rb->velocity() / 1.03f);
  resetVehicle();
}

void MonsterTruckController::soundManager() {
  if (!engineSound) return;
  // The input adds up to 2 to the speed, so the pitch answers the throttle before the truck moves.
  // With maxSpeed 20, speed 8 and input 1, revs is 10 / 20 = 0.5, halfway between the two pitches.
  const float revs = clamp01(over(std::abs(speed + (verticalInput / 10.0f) * 20.0f), maxSpeed));
  engineSound->setPitch(minPitch + (maxPitch - minPitch) * revs);
  const float target = verticalInput != 0.0f ? 1.0f : 0.5f;
  // At 0.01 a step, going from silence to the idle level of 0.5 takes 50 steps.
  engineSound->setVolume(moveTowards(engineSound->volume(), target, 0.01f));
}

void MonsterTruckController::turnLogic() {
  auto steer = [](const Ref<HingeJoint>& j, const JointSpring& like, float target) {
    if (!j) return;
    JointSpring s = j->spring();
    s.spring = like.spring;
    s.damper = like.damper;
    s.targetPosition = target;
    j->setSpring(s);
  };
  // Hinge 1 supplies the stiffness and damping for both front hinges, so without it neither is
  // steered.
  if (steeringJoint[1]) {
    const JointSpring front = steeringJoint[1]->spring();
    steer(steeringJoint[0], front, horizontalInput * MaxTurnAngle);
    steer(steeringJoint[1], front, horizontalInput * MaxTurnAngle);
  }
  if (allWheelTurn && steeringJoint[2]) {
    const JointSpring rear = steeringJoint[2]->spring();
    // The rear wheels turn the opposite way by a third of the angle: with MaxTurnAngle 30 and
    // input 1, the front gets 30 and the rear -10.
    steer(steeringJoint[2], rear, horizontalInput * MaxTurnAngle / -3.0f);
    steer(steeringJoint[3], rear, horizontalInput * MaxTurnAngle / -3.0f);
  }
}

void MonsterTruckController::accelarationLogic() {
  // The Jump axis is also the brake in brakeLogic, so braking cuts the motor force even while the
  // throttle is held.
  const bool throttle = std::abs(verticalInput) > 0.05f && Input::getAxis("Jump") < 0.1f;
  if (allWheelDrive) {
    for (auto& wheel : wheelJoints) {
      if (!wheel) continue;
      JointMotor m = wheel->motor();
      addBoost(nitroAmount);
      // The target moves by at most speedSensitivity a step. With angularSpeed 100, boost 1.5,
      // input 1 and 20 a step, it climbs from 0 to 150 in eight steps.
      m.targetVelocity = moveTowards(m.targetVelocity, angularSpeed * boost * verticalInput, speedSensitivity);
      if (throttle) {
        m.force = moveTowards(m.force, torque * std::abs(verticalInput), speedSensitivity);
      } else {
        m.force = 0.0f;
        // A boost outlasts its key: it holds until the throttle is released or the brake is
        // pressed.
        boost = 1.0f;
      }
      wheel->setMotor(m);
    }
    return;
  }
  // Wheel 3's motor is the pattern copied to both rear hinges, so without it neither is driven.
  if (!wheelJoints[3]) return;
  JointMotor m = wheelJoints[3]->motor();
  m.targetVelocity = angularSpeed * angularSpeedCurve.sample(over(std::abs(speed), maxSpeed));
  // The curve is sampled by absolute speed, so the direction has to come from the input's sign.
  if (verticalInput < 0.0f) m.targetVelocity = -m.targetVelocity;
  m.force = throttle ? torque * torqueCurve.sample(over(speed, maxSpeed)) : 0.0f;
  for (int i : {2, 3})
    if (wheelJoints[static_cast<size_t>(i)]) wheelJoints[static_cast<size_t>(i)]->setMotor(m);
}

void MonsterTruckController::addBoost(float amount) {
  // The key is tested first, so the ground ray is cast only while it is held.
  if (Input::getKey(Key::M) && grounded()) {
    Log::info("boost called");
    boost = amount;
  }
}

void MonsterTruckController::brakeLogic() {
  // Braking locks the wheel bodies' rotation about X instead of applying a force. Writing None on
  // the other steps is what releases them again.
  const unsigned freezes = Input::getAxis("Jump") > 0.1f ? RigidbodyConstraints::FreezeRotationX : RigidbodyConstraints::None;
  for (std::size_t i = allWheelBrake ? 0 : 2; i < wheelJoints.size(); ++i)
    if (Rigidbody* wheel = bodyOf(wheelJoints[i])) wheel->setConstraints(freezes);
}

bool MonsterTruckController::grounded() {
  // The ray follows the truck's own down direction, so a truck on its roof points it at the sky
  // and counts as airborne.
  return Physics::raycast(transform().position(), -transform().up(), Raydistance, drivable).has_value();
}

// Covers a fraction of the remaining gap per call, so the shift slows as it nears the target: at
// 0.1, a gap of 1 becomes 0.9, then 0.81. It uses rb unchecked, so callers must have tested it.
void MonsterTruckController::moveCentreOfMass(Vec3 towards, float fraction) {
  const Vec3 now = rb->centreOfMass();
  rb->setCentreOfMass(now + (towards - now) * fraction);
}

Vec3 MonsterTruckController::centreOfMassTarget() const {
  return centerOfMass ? centerOfMass->transform().localPosition() : Vec3(0.0f);
}

void MonsterTruckController::StartAnim() {
  // Partial throttle on a nearly straight course shifts the centre along Y: input 0.5 with a
  // sensitivity of 0.4 aims at 0.2. Any other input brings it back to the origin, three times as
  // quickly.
  if (verticalInput > 0.1f && verticalInput < 0.9f && std::abs(horizontalInput) < 0.1f)
    moveCentreOfMass(Vec3(0.0f, verticalInput * AnimSensivitity, 0.0f), 0.1f);
  else
    moveCentreOfMass(Vec3(0.0f), 0.3f);
}

void MonsterTruckController::AddDownForce() { rb->addForce(Vec3(0.0f, -downForce, 0.0f), ForceMode::Force); }

void MonsterTruckController::counterTorque() {
  // The torque opposes the present spin in proportion to it, and acts only above a forward or
  // backward speed of 5.
  if (std::abs(speed) > 5.0f) rb->addTorque(-rb->angularVelocity() * counterTFactor, ForceMode::Force);
}

void MonsterTruckController::resetVehicle() {
  const float roll = transform().localEulerAngles().z;
  // A roll of 180 is upside down. From 10, the timer reaches 1 after 9 / 3 = 3 seconds. Leaving
  // this range pauses the count rather than restarting it, so separate spells on the roof add up.
  if (roll >= 170.0f && roll <= 190.0f) {
    resetTimerInMs -= 3.0f * Time::fixedDeltaTime();
    if (resetTimerInMs <= 1.0f) {
      resetTimerInMs = localResetTimer;
      putBackOnWheels();
    }
  } else if (roll >= 110.0f && roll <= 240.0f) {
    // A truck on its side is not righted here; the manager is asked again on each step that the
    // tilt lasts.
    if (auto* gm = findObjectOfType<GameManager>()) gm->EnableResetAnim();
  }
}

void MonsterTruckController::instantVehicleReset() {
  resetTimerInMs = localResetTimer;
  putBackOnWheels();
}

void MonsterTruckController::putBackOnWheels() {
  Transform& t = transform();
  t.setPosition(t.position() + Vec3(0.0f, 1.0f, 0.0f));
  // The identity rotation clears the heading along with pitch and roll, so the truck ends up
  // facing along the world's axes.
  t.setRotation(kIdentity);
}

void MonsterTruckController::onCollisionEnter(Collision&) {
  // Contact sets the centre at once, without the easing of moveCentreOfMass.
  if (rb) rb->setCentreOfMass(centreOfMassTarget());
}

void MonsterTruckController::onCollisionExit(Collision&) {
  if (rb) rb->setCentreOfMass(Vec3(0.0f));
}

void MonsterTruckController::onEditorDraw() {
  const Vec3 p = transform().position();
  Gizmos::setColor({0.0f, 1.0f, 0.0f, 1.0f});
  Gizmos::drawLine(p, p + Vec3(0.0f, -Raydistance, 0.0f));
  // The body's box: a child named "Body Collider", or the truck's own.
  Transform* holder = transform().find("Body Collider");
  if (!holder) holder = &transform();
  auto* box = holder->gameObject().getComponent<BoxCollider>();
  if (!box) return;
  // The box size is in local units, so the scale of its holder and parents has to be applied.
  const Vec3 size = box->size() * holder->lossyScale();
  const Vec3 centre = holder->transformPoint(box->centre());
  Gizmos::setColor({0.0f, 1.0f, 0.0f, 0.2f});
  Gizmos::drawCube(centre, size);
  Gizmos::setColor({0.0f, 1.0f, 0.0f, 1.0f});
  Gizmos::drawWireCube(centre, size);
  // This is where the ray of grounded() ends, so the pad shows how far the ground check reaches.
  const Vec3 end = p - transform().up() * Raydistance;
  const Vec3 pad(size.x * 2.25f, 0.075f, size.z * 1.5f);
  Gizmos::setColor({0.0f, 0.0f, 1.0f, 0.5f});
  Gizmos::drawCube(end, pad);
  Gizmos::drawWireCube(end, pad);
}
