// Scene values that are not numbers, or make no sense, are logged and kept out of the timers,
// the lens and the projection.
#include <gtest/gtest.h>

#include <cmath>

#include "RaceKit.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "race/cameras/SlowMotionCamera.h"
#include "race/intro/MatrixBlender.h"
#include "race/pickups/CoinsRotator.h"
#include "race/pickups/FireWorksTrigger.h"

using namespace engine;
using racetest::RaceKit;

namespace {
// Any ordered comparison with this value is false, so a range check written with < or > alone does
// not reliably catch it. That is why these settings need a test of their own.
const float kNan = std::nanf("");
}

TEST(SceneValueGuards, SlowMotionAndFireworksKeepTheirDefaultTimes) {
  RaceKit kit;
  auto s = kit.loadLevel({.levels = 1});
  kit.world.step();
  Collider& truck = *s.gm->player->getComponent<BoxCollider>();
  LogCapture log;
  auto* changer = content::node("CamZone").addComponent<CameraViewChanger>();
  changer->slowMoTime = kNan;
  auto* fw = content::node("FireZone").addComponent<FireWorksTrigger>();
  fw->destroyTimee = kNan;
  fw->FireWorkEffect = {makeTemplate("Rocket", [](GameObject&) {})};
  fw->FirePos = {Ref<GameObject>(content::node("Pos"))};
  changer->onTriggerEnter(truck);
  fw->onTriggerEnter(truck);
  // A Ref turns false once its object is destroyed, so this one can be used below to see when the
  // spawned rocket goes.
  Ref<GameObject> rocket;
  Engine::current().forEachObject([&](GameObject& o) {
    if (o.name == "Rocket") rocket = Ref<GameObject>(o);
  });
  ASSERT_TRUE(rocket);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Slow-motion time is not a number"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Fireworks lifetime is not a number"));
  kit.world.run(2.6);  // one second of game time at 0.4
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(s.gm->jumpCamera->activeSelf());
  // The first run gave 2.5 s at 0.4 plus 0.1 s at full speed, or 1.1 s of game time. This one
  // brings it to 14.1 s, short of the 15 s default, and the last 1.2 s pass it.
  kit.world.run(13.0);  // 15 s of game time in all
  EXPECT_TRUE(rocket);
  kit.world.run(1.2);
  EXPECT_FALSE(rocket);
}

TEST(SceneValueGuards, LensAndCoinSettingsThatAreNotNumbersAreLeftAloneAndWarnedOnce) {
  RaceKit kit;
  auto s = kit.loadLevel({.levels = 1});
  kit.world.step();
  LogCapture log;
  auto* finder = s.gm->mainCamera->getComponent<CameraTargetFinder>();
  finder->minFOV = kNan;
  auto* cam = s.gm->mainCamera->getComponent<VirtualCamera>();
  cam->lens.fieldOfView = 50;
  auto* coin = content::node("Coin").addComponent<CoinsRotator>();
  coin->timeSpeed = kNan;
  const Quat still = coin->transform().rotation();
  // Ten steps give a warning logged on every frame the chance to show up ten times, while the
  // counts below allow one.
  kit.world.step(10);
  EXPECT_EQ(cam->lens.fieldOfView, 50.0f);
  EXPECT_TRUE(sameRotation(coin->transform().rotation(), still));
  EXPECT_EQ(log.count("field-of-view settings are not numbers"), 1);
  EXPECT_EQ(log.count("Coin turning speed is not a number"), 1);
  EXPECT_EQ(CameraTargetFinder::easeFieldOfView(50, kNan, 40, 60, 0.7f, 0.02f), 50.0f);  // a throttle that is not a number
}

TEST(SceneValueGuards, SwitcherWithoutAViewVolumeDoesNothing) {
  // Each case spoils one value of an otherwise usable view: no angle, near equal to far, no
  // orthographic height, an angle that is not a number, and a near plane at 0.
  struct Case {
    float fov, nearP, far, size;
  } cases[] = {{0, 0.03f, 1000, 11}, {60, 0.03f, 0.03f, 11}, {60, 0.03f, 1000, 0}, {kNan, 0.03f, 1000, 11}, {60, 0, 1000, 11}};
  Screen::setSize(1600, 900);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fov);
    RaceKit kit;
    PerspectiveSwitcher* sw = nullptr;
    Camera* cam = nullptr;
    // The fields are set inside the load callback, so they are in place before the first step,
    // when the switcher checks them and logs the error.
    kit.world.load([&] {
      GameObject& o = content::node("IntroCam");
      cam = o.addComponent<Camera>();
      o.addComponent<MatrixBlender>();
      sw = o.addComponent<PerspectiveSwitcher>();
      sw->fov = c.fov;
      sw->nearPerspective = c.nearP;
      sw->far = c.far;
      sw->orthographicSize = c.size;
    });
    LogCapture log;
    kit.world.step();
    EXPECT_TRUE(log.contains(LogLevel::Error, "no valid view volume"));
    EXPECT_FALSE(cam->hasExplicitProjection());
    // Even when a blend is asked for, and given 2.5 s to run, the camera must keep its own
    // projection.
    PerspectiveSwitcher::blendNow = true;
    kit.world.run(2.5);
    EXPECT_FALSE(cam->hasExplicitProjection());
    // The flag is static and would carry over into the next case, whose switcher would then start
    // with a blend already requested.
    PerspectiveSwitcher::blendNow = false;
  }
}
