/*
 * Assembles a truck from rigid bodies joined by hinges: the chassis on the root, four knuckles
 * that steer against it, and a wheel spinning on each knuckle. The joints, engine sound and centre
 * of mass are handed to a MonsterTruckController on the root, which is added first so that the
 * wheel loop can fill its joint arrays. The body and tyre looks are kept apart from the physics,
 * so that the model without physics is drawn by the same code.
 */
#include "content/templates/MonsterTruck.h"

#include "content/build/Builder.h"
#include "content/Content.h"
#include "content/sounds/GameSounds.h"
#include "content/templates/Effects.h"
#include "content/templates/TruckModel.h"
#include "engine/render/MeshRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "race/truck/MonsterTruckController.h"
#include "race/truck/TireSmoke.h"

using namespace engine;

namespace content::trucks {
namespace {

constexpr float kTrack = 1.6f;  // half the distance between left and right wheels
constexpr float kAxle = 1.65f;  // half the distance between front and rear axles
const char* const kWheelNames[] = {"FL", "FR", "RL", "RR"};
// Odd indices are on the right and the first two in front, matching kWheelNames: 3 gives (1.6, 0,
// -1.65), "RR".
Vec3 wheelPlace(int i) { return {i % 2 ? kTrack : -kTrack, 0.0f, i < 2 ? kAxle : -kAxle}; }

const Vec4 kBody = rgb(120, 40, 170), kFlame = rgb(250, 150, 20), kFrame = rgb(40, 40, 46), kTyre = rgb(24, 24, 24);

void buildLook(GameObject& root) {
  // The cab takes the flame colour. The wheel height passed below is 0 because the wheels are
  // placed at the root's own height.
  const Livery livery{kBody, kFlame, kFrame, BodyStyle::Pickup, true, true, true, false};
  buildTruckBody(root, livery, 2.0f * kTrack, 2.0f * kAxle, kMonsterWheelRadius, 0.0f).name = "Model";
}

void tyreLook(GameObject& wheel) {
  // Built on the first call and shared by every wheel after it.
  static auto mesh = tyre(kMonsterWheelRadius, 0.9f);
  GameObject& t = visual("Tyre", wheel, mesh, lit(kTyre));
  // The second material is for the tyre's sub-mesh 1, the rim.
  t.getComponent<MeshRenderer>()->materials.push_back(lit(kFlame));
}

// Both callers give the object its own Rigidbody before asking for the joint.
HingeJoint& hinge(GameObject& o, Vec3 axis, Rigidbody& to) {
  auto* j = o.addComponent<HingeJoint>();
  j->setAxis(axis);
  j->setConnectedBody(&to);
  return *j;
}

void buildMonsterTruck(GameObject& root) {
  auto* chassis = root.addComponent<Rigidbody>();
  chassis->setMass(1400.0f);
  // On the root, so that whatever meets the truck's body finds the chassis on the object it touched.
  auto* shell = root.addComponent<BoxCollider>();
  shell->setSize({2.5f, 1.1f, 4.4f});
  // The box spans 0.95 to 2.05 above the root, so its underside clears the tyre tops at 0.85.
  shell->setCentre({0, 1.5f, 0.05f});
  buildLook(root);

  auto* c = root.addComponent<MonsterTruckController>();
  c->torque = 2200.0f;
  // In degrees: 1400 a second is 24.4 rad/s, times the 0.85 radius 20.8 m/s.
  c->angularSpeed = 1400.0f;  // about 20 m/s at the tyre
  c->speedSensitivity = 40.0f;
  c->MaxTurnAngle = 28.0f;
  c->downForce = 3000.0f;
  c->Raydistance = kMonsterWheelRadius + 0.4f;
  c->drivable = (1u << kGroundLayer) | 1u;
  c->minPitch = 0.6f;
  c->maxPitch = 1.8f;
  c->AnimSensivitity = 0.35f;
  c->torqueCurve = Curve<float>{{-1.0f, 0.6f}, {0.0f, 1.0f}, {1.0f, 0.3f}};
  c->angularSpeedCurve = Curve<float>{{0.0f, 0.6f}, {1.0f, 1.0f}};
  GameObject& com = node("CenterOfMass", root, {0, -0.5f, 0});
  c->centerOfMass = Ref<GameObject>(com);
  GameObject& sound = node("EngineSound", root);
  auto* engine = sound.addComponent<AudioSource>(sounds::library().engineLoop);
  engine->setLoop(true);
  engine->setPlayOnAwake(false);
  c->engineSound = Ref<AudioSource>(engine);

  for (int i = 0; i < 4; ++i) {
    GameObject& knuckle = node(std::string("Knuckle") + kWheelNames[i], root, wheelPlace(i));
    auto* kb = knuckle.addComponent<Rigidbody>();
    kb->setMass(60.0f);
    knuckle.addComponent<SphereCollider>()->setRadius(0.2f);
    HingeJoint& steer = hinge(knuckle, {0, 1, 0}, *chassis);
    steer.setUseSpring(true);
    steer.setSpring({8000.0f, 900.0f, 0.0f});
    steer.setUseLimits(true);
    // Wider than MaxTurnAngle, so full lock at 28 degrees stays off the stops.
    steer.setLimits({-35.0f, 35.0f});
    c->steeringJoint[static_cast<size_t>(i)] = Ref<HingeJoint>(steer);

    GameObject& wheel = node(std::string("Wheel") + kWheelNames[i], knuckle);
    auto* wb = wheel.addComponent<Rigidbody>();
    wb->setMass(90.0f);
    wb->setMaxAngularVelocity(60.0f);
    auto* tyre = wheel.addComponent<SphereCollider>();
    tyre->setRadius(kMonsterWheelRadius);
    tyre->setMaterial({1.4f, 0.0f});
    tyreLook(wheel);
    HingeJoint& spin = hinge(wheel, {1, 0, 0}, *kb);
    spin.setUseMotor(true);
    c->wheelJoints[static_cast<size_t>(i)] = Ref<HingeJoint>(spin);

    if (i >= 2) {
      effects::Burst smoke{rgb(200, 200, 200, 0.5f), 1.5f, 1.2f, 1.4f, 25.0f, true, -0.05f, 30.0f, 60, true, 2.4f};
      // Hung on the knuckle, not the wheel, so that the emitter does not spin with the tyre.
      auto& fx = effects::particles("TireSmoke", knuckle, smoke, {0, -kMonsterWheelRadius + 0.1f, -0.6f}, euler(-20, 180, 0));
      fx.playOnAwake = false;
      fx.gameObject().addComponent<TireSmoke>();
    }
  }
}

}  // namespace

void monsterTruckModel(GameObject& root) {
  buildLook(root);
  // Wheels sit straight under the root here, with no knuckles between.
  for (int i = 0; i < 4; ++i) tyreLook(node(std::string("Wheel") + kWheelNames[i], root, wheelPlace(i)));
}

void registerMonsterTruck() { Resources::registerTemplate("Hinge Trucks/MonsterTruck", buildMonsterTruck); }

Template monsterTruck() { return Resources::load("Hinge Trucks/MonsterTruck"); }

}  // namespace content::trucks
