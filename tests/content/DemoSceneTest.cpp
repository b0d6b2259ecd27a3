// The first-run demo on its real scene: the cover and takes, the swipe that pushes the crate (by
// mouse and by touch), the open button that blows it apart and starts the race manager, and the gas
// button that lets both trucks go.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UISystem.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleInput.h"
#include "race/GameManager.h"
#include "race/UIManager.h"
#include "race/demo/DOTweenHelper.h"
#include "race/demo/DemoLevelManager.h"

using namespace engine;

namespace {
// Drives the demo scene with injected input and button taps, and checks after each stage what the
// demo manager has switched on, moved or handed over. The fixture loads the scene, steps one frame
// and takes the manager from its static instance. Gestures go into the current input system and
// take effect as the world steps, while the two wait helpers step until a state is reached or a
// time limit runs out. The stages depend on each other: a swipe counts once the manager is
// watching for it, the push must end before the open button shows, and gas follows the opening.
struct Demo {
  RaceWorld rw;
  DemoLevelManager* demo = nullptr;
  Demo() {
    rw.load("DemoScene");
    rw.world.step();
    demo = DemoLevelManager::instance.get();
  }
  InputSystem& input() { return *InputSystem::current(); }
  // Press and release fall in two separate frames, so the press is seen at `from` before the
  // release arrives at `to`.
  void mouseDrag(Vec2 from, Vec2 to) {
    input().injectMouseMove(from);
    input().injectMouseButton(0, true);
    rw.world.step();
    input().injectMouseMove(to);
    input().injectMouseButton(0, false);
    rw.world.step();
  }
  void touchSwipe(Vec2 from, Vec2 to) {
    input().injectTouch(3, TouchPhase::Began, from);
    rw.world.step();
    input().injectTouch(3, TouchPhase::Ended, to);
    rw.world.step();
  }
  bool untilSwipeIsWatched() {
    return rw.world.runUntil([this] { return demo->checkingForSwipe(); }, 20.0);
  }
  // False when the time runs out, so callers assert on it. The push lasts about 8.3 real seconds,
  // which 15 covers with room to spare.
  bool untilOpenShows() {
    return rw.world.runUntil([this] { return demo->openBtn->activeSelf(); }, 15.0);
  }
};
}  // namespace

TEST(DemoScene, CoverTakesSwipePushOpenAndGasLeadIntoTheRace) {
  Demo d;
  ASSERT_NE(d.demo, nullptr);
  DemoLevelManager& demo = *d.demo;
  EXPECT_TRUE(demo.blackImage->activeSelf());
  EXPECT_FALSE(demo.take01->activeSelf());
  EXPECT_FALSE(GameManager::instance) << "the race manager waits for the crate";
  d.rw.world.run(1.05);
  EXPECT_FALSE(demo.blackImage->activeSelf());
  EXPECT_TRUE(demo.take01->activeSelf());
  // The slow motion set here is why the push further down is timed as 5.0 / 0.6.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.6f);

  d.mouseDrag({900, 500}, {500, 500});  // before the takes are over: ignored
  EXPECT_FALSE(demo.moving());
  ASSERT_TRUE(d.untilSwipeIsWatched());
  EXPECT_FALSE(demo.take01->activeSelf());
  EXPECT_FALSE(demo.take02->activeSelf());
  EXPECT_TRUE(demo.swipeLeftText->activeSelf());

  // 400 to the left with 40 of vertical drift: a swipe need not be level to count.
  d.mouseDrag({900, 500}, {500, 540});
  EXPECT_TRUE(demo.moving());
  EXPECT_TRUE(demo.audioSource->isPlaying()) << "the crowd cheers as the crate starts moving";
  EXPECT_TRUE(demo.confettiRain->activeSelf());
  EXPECT_FALSE(demo.swipeLeftText->activeSelf());
  // Read from the real clock, which the time scale leaves alone: 5 / 0.6 is about 8.33 seconds.
  // The drag has already stepped past the release, a small offset that the 0.1 tolerance absorbs.
  const double pushed = d.rw.world.engine().realtime();
  ASSERT_TRUE(d.untilOpenShows());
  // Five seconds of game time at 0.6.
  EXPECT_NEAR(d.rw.world.engine().realtime() - pushed, 5.0 / 0.6, 0.1);
  EXPECT_LT(glm::distance(demo.targetObject->position(), demo.targetPosition), 0.02f);
  EXPECT_FALSE(demo.openBoxToDisable->activeSelf());
  EXPECT_FALSE(demo.clothSolver->activeSelf());
  EXPECT_TRUE(demo.openBoxToEnable->activeSelf());
  EXPECT_FALSE(demo.checkingForSwipe());

  // The open button spawns the trucks in the crate and blows its walls off.
  ASSERT_TRUE(UISystem::tap("TapToOpenBtnListener"));
  ASSERT_TRUE(demo.player && demo.opponent);
  EXPECT_LT(glm::distance(demo.player->transform().position(), demo.demoStartPosition->position()), 0.5f);
  // On while the truck waits in the crate; the gas button must turn it off.
  EXPECT_TRUE(demo.opponent->getComponent<VehicleController>()->input()->autoInput());
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(demo.take03->activeSelf());
  EXPECT_TRUE(demo.confettiFirework->activeSelf());
  EXPECT_FALSE(demo.openBtn->activeSelf());
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(demo.uiManager->enabled());
  d.rw.world.run(0.5);
  EXPECT_EQ(gm->player.get(), demo.player.get()) << "the race manager takes the demo's trucks";
  EXPECT_EQ(&gm->opponentControl->gameObject(), demo.opponent.get());
  for (const auto& side : demo.boxSides) {
    auto* body = side->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(glm::length(body->velocity()), 1.0f) << side->name << " was not blown off";
  }
  // Together with the half second above, about 3.1 seconds since the crate was opened.
  d.rw.world.run(2.6);
  EXPECT_FALSE(demo.openBoxToEnable->activeSelf());
  EXPECT_TRUE(demo.mainVCam->activeSelf());
  EXPECT_FALSE(demo.cameraBrainDisable->activeSelf());
  EXPECT_TRUE(demo.gamePlayCanvas->activeSelf());
  EXPECT_TRUE(demo.mobileControlCanvas->activeSelf());
  EXPECT_TRUE(gm->benchmarkEvaluator->activeSelf());
  EXPECT_TRUE(demo.tutorialBlackImg->activeInHierarchy());

  // Gas: both trucks go, engines running, the opponent driving itself; the opening's work is done.
  ASSERT_TRUE(UISystem::tap("GasBtnListener"));
  for (auto* v : {gm->playerControl.get(), gm->opponentControl.get()}) {
    EXPECT_FALSE(v->rigidbody()->isKinematic());
    EXPECT_TRUE(v->isEngineRunning());
  }
  EXPECT_FALSE(gm->opponentControl->input()->autoInput());
  // Asks for the image's own flag, since an inactive parent alone would also make
  // activeInHierarchy false.
  EXPECT_FALSE(demo.tutorialBlackImg->activeSelf());
  EXPECT_FALSE(demo.gameObject().activeSelf());
  EXPECT_EQ(DemoLevelManager::instance.get(), &demo);
  // A second press finds nothing left to do.
  gm->opponentControl->input()->setAutoInput(true);
  // Called directly, with the flag put back on by hand beforehand: a press that still did its work
  // would clear it again. It is then switched off so that the opponent can race below.
  demo.GasBtnListener();
  EXPECT_TRUE(gm->opponentControl->input()->autoInput());
  gm->opponentControl->input()->setAutoInput(false);

  d.rw.world.run(4.0);
  const Vec3 start = demo.demoStartPositionAI->position();
  EXPECT_GT(glm::distance(demo.opponent->transform().position(), start), 10.0f) << "the opponent races";
}

// Going from x 900 to 1300 is refused and does not end the watching, as the next swipe, 200 to the
// left, is taken without another wait.
TEST(DemoScene, ATouchSwipePushesTheCrateAsTheMouseDoes) {
  Demo d;
  ASSERT_TRUE(d.untilSwipeIsWatched());
  d.touchSwipe({900, 500}, {1300, 500});  // rightwards: no
  EXPECT_FALSE(d.demo->moving());
  d.touchSwipe({900, 500}, {700, 520});
  EXPECT_TRUE(d.demo->moving());
}
