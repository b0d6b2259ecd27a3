// The race cameras: field-of-view easing, the shake service, the shake triggers, the slow-motion
// camera cuts and the action cameras with their shared reset.
#include <gtest/gtest.h>

#include "RaceKit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleInput.h"
#include "race/PlayerReferences.h"
#include "race/cameras/CameraShakeDetection.h"
#include "race/cameras/CinemachineShake.h"
#include "race/cameras/SlowMotionCamera.h"

using namespace engine;
using racetest::RaceKit;

TEST(Cameras, FieldOfViewEasesWithTheThrottleFromAClampedStart) {
  // Each step clamps the angle to 40..60, then moves it 0.7 * 0.02 = 0.014 of the way to a limit:
  // from 50 at full throttle, 50 + 0.014 * 10 = 50.14, and with none 49.86. A start at 30 is first
  // raised to 40, so full throttle gives 40 + 0.014 * 20 = 40.28. A throttle of 0.2 leaves the
  // angle as it is.
  struct Case {
    float fov, throttle, expected;
  } cases[] = {{50, 1, 50.14f}, {50, 0, 49.86f}, {50, 0.2f, 50}, {70, 1, 60}, {30, 1, 40.28f}, {30, 0, 40}};
  for (const auto& c : cases)
    EXPECT_NEAR(CameraTargetFinder::easeFieldOfView(c.fov, c.throttle, 40, 60, 0.7f, 0.02f), c.expected, 1e-4f)
        << c.fov << " at " << c.throttle;

  // On the race's main camera, with the player's throttle.
  RaceKit kit;
  auto s = kit.loadLevel({.levels = 1});
  kit.world.step();
  auto* cam = s.gm->mainCamera->getComponent<VirtualCamera>();
  auto* finder = s.gm->mainCamera->getComponent<CameraTargetFinder>();
  VehicleInput* input = s.gm->playerControl->input();
  input->setAutoInput(false);
  input->setThrottle(1.0f);
  cam->lens.fieldOfView = 50;
  // One call by hand is one easing step, so the result must match the table's first row. Stepping
  // the world here would ease further.
  finder->onPhysicsStep();
  EXPECT_NEAR(cam->lens.fieldOfView, 50.14f, 1e-4f);
}

namespace {
// A level whose main camera carries the shake service, with or without a noise setting for it to
// drive. The noise goes on before the service is added, and the step afterwards lets the
// components start before a test uses them.
struct ShakeScene {
  RaceKit kit;
  GameManager* gm = nullptr;
  VirtualCamera* cam = nullptr;
  explicit ShakeScene(bool noise = true) {
    auto s = kit.loadLevel({.levels = 1}, [noise](GameManager& gm) {
      if (noise) gm.mainCamera->getComponent<VirtualCamera>()->noise = CameraNoise{};
      gm.mainCamera->addComponent<CinemachineShake>();
    });
    gm = s.gm;
    cam = gm->mainCamera->getComponent<VirtualCamera>();
    kit.world.step();
  }
};
}  // namespace

// The amplitude falls in a straight line: half of the 0.4 seconds leaves half of 6. The tolerance
// of 0.35 allows for one 0.02 s step, which is worth 6 * 0.02 / 0.4 = 0.3. Once the time is up the
// amplitude must be exactly zero, with no remainder left shaking the camera.
TEST(Cameras, ShakeStartsAtItsIntensityAndFadesLinearlyInGameTime) {
  ShakeScene s;
  ASSERT_EQ(CinemachineShake::Instance.get(), s.gm->mainCamera->getComponent<CinemachineShake>());
  s.cam->noise->amplitudeGain = 0;
  CinemachineShake::Instance->ShakeCamera(6, 0.4f);
  EXPECT_EQ(s.cam->noise->amplitudeGain, 6.0f);
  s.kit.world.run(0.2);
  EXPECT_NEAR(s.cam->noise->amplitudeGain, 3.0f, 0.35f);
  s.kit.world.run(0.22);
  EXPECT_EQ(s.cam->noise->amplitudeGain, 0.0f);
  // A new shake replaces the running one; at half speed it lasts twice as long.
  CinemachineShake::Instance->ShakeCamera(4, 1.5f);
  // At half speed 1.5 seconds of running are 0.75 of game time, half the shake's length, so 4 has
  // faded to 2.
  Time::setTimeScale(0.5f);
  s.kit.world.run(1.5);
  EXPECT_NEAR(s.cam->noise->amplitudeGain, 2.0f, 0.2f);
  Time::setTimeScale(1.0f);
}

// The noise is optional on the camera. A shake request without it must neither fail nor create
// one, at the call or in the steps after it.
TEST(Cameras, ShakeWithoutNoiseIsIgnored) {
  ShakeScene s(false);
  CinemachineShake::Instance->ShakeCamera(6, 0.4f);
  s.kit.world.step(5);
  EXPECT_FALSE(s.cam->noise.has_value());
}

// The limit is strict: a speed of exactly 1 on sand does not shake. An untagged zone does nothing
// at any of the speeds tried, here 5.
TEST(Cameras, SandAndBoundariesShakeOnlyAboveSpeedOne) {
  struct Case {
    const char* tag;
    float speed;
    bool shakes;
  } cases[] = {{"Sand", 3, true}, {"Boundary", 1.5f, true}, {"Sand", 1, false}, {"Untagged", 5, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.speed));
    ShakeScene s;
    // Zeroed first, so that a 6 afterwards can only come from the trigger's shake.
    s.cam->noise->amplitudeGain = 0;
    GameObject& zone = content::node("Zone");
    zone.tag = c.tag;
    auto* zoneCollider = zone.addComponent<BoxCollider>();
    auto* detector = s.gm->player->addComponent<CameraShakeDetection>();
    // Without rotation the truck's own z axis is the world's, so the velocity set below is
    // straight ahead at the case's speed.
    s.gm->player->transform().setRotation(kIdentity);
    s.gm->playerControl->rigidbody()->setVelocity(Vec3(0, 0, c.speed));
    detector->onTriggerEnter(*zoneCollider);
    EXPECT_EQ(s.cam->noise->amplitudeGain, c.shakes ? 6.0f : 0.0f);
  }
}

// The cut lasts one second of game time, so it takes longer to run the slower the game goes: 1 /
// 0.4 = 2.5 seconds for the jump camera and about 1.43 for the coin camera. The checks fall 0.1 s
// on either side of that.
TEST(Cameras, SlowMotionCutsBackAfterItsGameTime) {
  struct Case {
    bool coin;
    float scale;
  } cases[] = {{false, 0.4f}, {true, 0.7f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coin);
    RaceKit kit;
    auto s = kit.loadLevel({.levels = 1});
    kit.world.step();
    GameObject& zone = content::node("CamZone");
    // The two changers are different types, so one branch is cast to their shared base to give the
    // conditional a common type.
    SlowMotionCamera* changer = c.coin ? static_cast<SlowMotionCamera*>(zone.addComponent<CoinCameraChanger>())
                                       : zone.addComponent<CameraViewChanger>();
    Ref<GameObject> cam = c.coin ? s.gm->coinPickCamera : s.gm->jumpCamera;
    GameObject& stray = content::node("Stray");
    changer->onTriggerEnter(*stray.addComponent<BoxCollider>());
    EXPECT_FALSE(cam->activeSelf());
    changer->onTriggerEnter(*s.gm->player->getComponent<BoxCollider>());
    EXPECT_TRUE(cam->activeSelf());
    EXPECT_EQ(Time::timeScale(), c.scale);
    kit.world.run(1.0 / c.scale - 0.1);  // one second of game time
    EXPECT_TRUE(cam->activeSelf());
    kit.world.run(0.2);
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

namespace {
// A tagged truck holding references to three action cameras, each switched off so that a test sees
// which ones a trigger turns on.
struct ActionScene {
  RaceKit kit;
  PlayerReferences* refs = nullptr;
  BoxCollider* truck = nullptr;
  ActionScene() {
    kit.world.load([this] {
      GameObject& t = content::node("Truck");
      t.tag = "Player";
      truck = t.addComponent<BoxCollider>();
      refs = t.addComponent<PlayerReferences>();
      for (auto* slot : {&refs->topVCam, &refs->downVCam, &refs->suspensionVCam}) {
        GameObject& cam = content::node("ActionCam", t);
        cam.setActive(false);
        *slot = Ref<GameObject>(cam);
      }
    });
    kit.world.step();
  }
  // Makes a new zone at each call, so two calls are two separate triggers that share nothing but
  // the static reset handle.
  ActionCamsTrigger& trigger(ActionCamsTrigger::ActionType type, ActionCamsTrigger::ActionEvent event) {
    auto* a = content::node("ActionZone").addComponent<ActionCamsTrigger>();
    a->actionType = type;
    a->actionEvent = event;
    return *a;
  }
};
using Type = ActionCamsTrigger::ActionType;
using Ev = ActionCamsTrigger::ActionEvent;
}  // namespace

// The first start trigger sets a reset for its own camera at 5 seconds. The second, at 2 seconds,
// finds the handle taken and adds none, so at 5.1 the top camera goes off while the lower one
// stays on, with nothing left to switch it off.
TEST(Cameras, ActionCamerasShareOneResetAfterFiveSeconds) {
  ActionScene s;
  GameObject& top = *s.refs->topVCam;
  GameObject& down = *s.refs->downVCam;
  s.trigger(Type::Top, Ev::Start).onTriggerEnter(*s.truck);
  EXPECT_TRUE(top.activeSelf());
  EXPECT_NE(ActionCamsTrigger::resetRoutine, 0u);
  s.kit.world.run(2.0);
  s.trigger(Type::Down, Ev::Start).onTriggerEnter(*s.truck);  // no reset of its own
  EXPECT_TRUE(down.activeSelf());
  s.kit.world.run(3.1);
  EXPECT_FALSE(top.activeSelf());
  EXPECT_TRUE(down.activeSelf());
  EXPECT_EQ(ActionCamsTrigger::resetRoutine, 0u);
  s.kit.world.run(5.0);
  EXPECT_TRUE(down.activeSelf());

  // An end trigger switches its camera off at once and starts a fresh reset.
  s.trigger(Type::Down, Ev::End).onTriggerEnter(*s.truck);
  EXPECT_FALSE(down.activeSelf());
  EXPECT_NE(ActionCamsTrigger::resetRoutine, 0u);
  // The end trigger's reset is already pending for this camera, so it is what switches the camera
  // off again after five seconds.
  s.trigger(Type::Down, Ev::Start).onTriggerEnter(*s.truck);
  EXPECT_TRUE(down.activeSelf());
  s.kit.world.run(5.1);
  EXPECT_FALSE(down.activeSelf());
  EXPECT_EQ(ActionCamsTrigger::resetRoutine, 0u);
}

// The reset runs on the trigger that started it, so destroying that trigger stops it before it can
// clear the static handle. Later start triggers take the stale handle for a running reset and add
// none; an end trigger replaces it.
TEST(Cameras, AResetThatDiesWithItsTriggerLeavesTheHandleUntilAnEndTrigger) {
  ActionScene s;
  GameObject& top = *s.refs->topVCam;
  ActionCamsTrigger& first = s.trigger(Type::Top, Ev::Start);
  first.onTriggerEnter(*s.truck);
  destroyImmediate(&first.gameObject());
  // Switched off by hand, since the dead reset no longer will, so that the next trigger is seen to
  // turn it on.
  top.setActive(false);
  s.trigger(Type::Top, Ev::Start).onTriggerEnter(*s.truck);
  s.kit.world.run(6.0);
  EXPECT_TRUE(top.activeSelf());  // no reset was started
  s.trigger(Type::Suspension, Ev::End).onTriggerEnter(*s.truck);
  s.trigger(Type::Top, Ev::Start).onTriggerEnter(*s.truck);
  EXPECT_TRUE(top.activeSelf());
  s.kit.world.run(5.1);
  EXPECT_EQ(ActionCamsTrigger::resetRoutine, 0u);
  EXPECT_FALSE(s.refs->suspensionVCam->activeSelf());
  EXPECT_TRUE(top.activeSelf());  // the end trigger's reset switches off only its own camera
}
