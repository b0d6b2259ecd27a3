// The race clock and the stunt countdown, pause and resume, the truck reset and the camera tilt.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "RaceKit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleInput.h"

using namespace engine;
using racetest::LevelOptions;
using racetest::RaceKit;

namespace {
// Starts the level's race at once, as the intro's end does.
GameManager& startRace(RaceKit& kit, const LevelOptions& opt = {}) {
  auto s = kit.loadLevel(opt);
  kit.world.step();
  // EndCountdownFun works on the trucks and panels, so the step before it lets the managers start
  // first.
  s.gm->EndCountdownFun();
  return *s.gm;
}
// Looked up anew on each call, so it follows the current race screen; a level must be loaded.
Text& timer() { return *UIManager::instance->timerText; }
}  // namespace

TEST(RaceClock, TextShowsMinutesWithALeadingZeroAndRollsOverAfterShowingSixty) {
  RaceKit kit;
  Settings::setInt("CurLevel", 4);
  GameManager& gm = startRace(kit);
  gm.coinsCounter = 7;
  std::set<std::string> seen;
  std::string last;
  int rollOvers = 0;
  // Ten minutes at 50 steps a second, plus 60 steps to get past the last roll-over: 30060 calls.
  // Calling the manager directly advances the clock without simulating the whole world.
  for (int i = 0; i < 10 * 60 * 50 + 60; ++i) {
    gm.onPhysicsStep();
    const std::string& now = timer().text;
    // The text is empty on the first pass, which the length test lets by. After "09 :60",
    // substr(1) gives "9 :60", stoi reads 9, and the expected text is "0" + "10" + " :0". The zero
    // is a fixed prefix and not padding, so minute ten shows as "010".
    if (last.size() > 3 && last.ends_with(":60")) {
      // The step after one that showed 60 seconds starts the next minute.
      EXPECT_EQ(now, "0" + std::to_string(std::stoi(last.substr(1)) + 1) + " :0") << "after " << last;
      ++rollOvers;
    }
    seen.insert(now);
    last = now;
  }
  for (const char* t : {"00 :0", "00 :59", "00 :60", "01 :0", "02 :7", "09 :60", "010 :0"})
    EXPECT_TRUE(seen.count(t)) << t;
  EXPECT_EQ(rollOvers, 10);
  EXPECT_EQ(gm.coinsText->text, "7");
  EXPECT_EQ(UIManager::instance->raceNoText->text, "5");
}

TEST(RaceClock, RaceNumberIsWrittenBeforeTheRaceAndSkippedWithoutItsText) {
  {
    // The inner scope ends this kit before the next one is made, so the two do not share the
    // global services and statics.
    RaceKit kit;
    Settings::setInt("CurLevel", 2);
    auto s = kit.loadLevel();
    kit.world.step(3);
    EXPECT_EQ(s.ui->raceNoText->text, "3");
    EXPECT_EQ(s.ui->timerText->text, "");  // the clock waits for the race start
  }
  RaceKit kit;
  auto s = kit.loadLevel({.raceNumber = false});
  kit.world.step();
  s.gm->EndCountdownFun();
  kit.world.run(1.05);
  EXPECT_EQ(s.ui->timerText->text, "00 :1");
}

TEST(RaceClock, StuntCountdownRunsOutStopsTheFirstEngineAndMoreTimeRestartsIt) {
  RaceKit kit;
  GameManager& gm = startRace(kit, {.sceneName = "Stunt Map", .buildIndex = 6});
  UIManager& ui = *UIManager::instance;
  ASSERT_TRUE(gm.playerControl && gm.opponentControl);
  EXPECT_TRUE(gm.playerControl->isEngineRunning());
  // One step takes 0.02 s off the 90 s, and the display drops the fraction of 89.98.
  gm.onPhysicsStep();
  EXPECT_EQ(timer().text, "89");
  int previous = 89;
  int steps = 1;
  // The step limit ends the loop if the panel does not open. 90 s at 0.02 s is 4500 steps,
  // counting the one made above; the check after the loop allows one step either way for rounding.
  while (!gm.StuntTimeOutPanel->activeSelf() && steps < 5000) {
    gm.onPhysicsStep();
    ++steps;
    int shown = std::stoi(timer().text);
    // A shown second may last many steps, but none may be skipped and the countdown may not go up.
    EXPECT_TRUE(shown == previous || shown == previous - 1) << timer().text;
    previous = shown;
  }
  EXPECT_NEAR(steps, 4500, 1);
  EXPECT_EQ(timer().text, "0");
  EXPECT_FALSE(gm.playerControl->isEngineRunning());
  EXPECT_TRUE(gm.opponentControl->isEngineRunning());
  EXPECT_FALSE(ui.gamePlayPanel->activeSelf());
  EXPECT_FALSE(ui.controlsPanel->activeSelf());
  EXPECT_TRUE(gm.StuntTimeOutPanel->activeSelf());
  // Stopped until more time is granted.
  kit.world.run(1.0);
  EXPECT_EQ(timer().text, "0");

  gm.GrantMoreStuntTime();
  EXPECT_TRUE(gm.playerControl->isEngineRunning());
  EXPECT_FALSE(gm.StuntTimeOutPanel->activeSelf());
  EXPECT_TRUE(ui.gamePlayPanel->activeSelf());
  EXPECT_TRUE(ui.controlsPanel->activeSelf());
  gm.onPhysicsStep();
  EXPECT_EQ(timer().text, "89");
}

TEST(RaceClock, MoreStuntTimeIsAskedOnlyWithARewardedAdvertReady) {
  RaceKit kit;
  GameManager& gm = startRace(kit, {.sceneName = "Stunt Map", .buildIndex = 6});
  gm.watchAdToGetTime();
  EXPECT_TRUE(kit.ads->rewardedClosers.empty());
  kit.ads->rewardedReady = true;
  for (int i = 0; i < 5000 && !gm.StuntTimeOutPanel->activeSelf(); ++i) gm.onPhysicsStep();
  ASSERT_TRUE(gm.StuntTimeOutPanel->activeSelf());
  gm.watchAdToGetTime();
  // The fake holds the advert open here; closeRewarded then reports a reward, and that callback is
  // what grants the time.
  ASSERT_EQ(kit.ads->rewardedClosers.size(), 1u);
  kit.ads->closeRewarded();
  EXPECT_FALSE(gm.StuntTimeOutPanel->activeSelf());
  gm.onPhysicsStep();
  EXPECT_EQ(timer().text, "89");  // the countdown runs again from 90 s
}

TEST(RaceClock, PauseStopsTimeAndTheClockResumeBringsThePanelsBack) {
  struct Case {
    // adsManager puts an AdsManager in the scene, ready sets the fake's answer, and interstitials
    // is the number expected on Resume. An advert is expected just when both are true.
    bool adsManager, ready;
    int interstitials;
  } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.adsManager) + std::to_string(c.ready));
    RaceKit kit;
    kit.ads->interstitialReady = c.ready;
    startRace(kit, {.ads = c.adsManager});
    UIManager& ui = *UIManager::instance;
    kit.world.run(0.5);
    ui.Pause();  // the race screen's buttons forward to the race manager
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(ui.pausePanel->activeSelf());
    EXPECT_FALSE(ui.gamePlayPanel->activeSelf());
    EXPECT_FALSE(ui.controlsPanel->activeSelf());
    const std::string shown = timer().text;
    kit.world.run(2.0);
    EXPECT_EQ(timer().text, shown);
    EXPECT_EQ(kit.ads->interstitialsShown, 0);

    ui.Resume();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(ui.pausePanel->activeSelf());
    EXPECT_TRUE(ui.gamePlayPanel->activeSelf());
    EXPECT_TRUE(ui.controlsPanel->activeSelf());
    EXPECT_EQ(kit.ads->interstitialsShown, c.interstitials);
    // Slightly more than a second is sure to cross a whole second, whatever fraction the clock was
    // paused at.
    kit.world.run(1.05);
    EXPECT_NE(timer().text, shown);
  }
}

TEST(RaceClock, ResetSpawnsAnUprightTruckOneUnitUpAndRetargetsTheCameras) {
  RaceKit kit;
  // Selects the template whose root is named Player2, so the name check below shows that the reset
  // spawned the chosen truck.
  Settings::setInt("STruck", 2);
  GameManager& gm = startRace(kit);
  kit.world.run(1.2);
  Ref<GameObject> old = gm.player;
  Ref<GameObject> opponent = gm.opponent;
  old->transform().setRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 0, 1)));  // upside down
  const Vec3 before = old->transform().position();

  gm.ResetTheTruck();
  ASSERT_TRUE(gm.player);
  EXPECT_NE(gm.player.get(), old.get());
  EXPECT_EQ(gm.player->name, "Player2");
  EXPECT_EQ(gm.player->transform().position(), before + Vec3(0, 1, 0));
  EXPECT_TRUE(sameRotation(gm.player->transform().rotation(), kIdentity));
  EXPECT_EQ(&gm.playerControl->gameObject(), gm.player.get());
  Transform* target = &gm.player->transform();
  for (auto* cam : {&gm.mainCamera, &gm.jumpCamera, &gm.coinPickCamera, &gm.completeCamPlayer})
    EXPECT_EQ((*cam)->getComponent<VirtualCamera>()->follow.get(), target) << (*cam)->name;
  EXPECT_EQ(gm.completeCamera->getComponent<VirtualCamera>()->follow.get(), &opponent->transform());
  auto* main = gm.mainCamera->getComponent<VirtualCamera>();
  EXPECT_EQ(main->bindingMode, BindingMode::LockToTargetOnAssign);
  // The old truck lives until this step, which is why the comparison with it comes before.
  kit.world.step();
  EXPECT_FALSE(old);
  EXPECT_EQ(gm.opponent.get(), opponent.get());
  kit.world.run(1.0);
  EXPECT_EQ(main->bindingMode, BindingMode::SimpleFollowWithWorldUp);
}

TEST(RaceClock, TiltMovesTheDutchAngleAtFiveDegreesASecondAndOnlyAboveSpeedTwo) {
  RaceKit kit;
  GameManager& gm = startRace(kit);
  auto* cam = gm.mainCamera->getComponent<VirtualCamera>();
  Rigidbody* body = gm.playerControl->rigidbody();
  // Sets up a speed and asks for a tilt. A failing ASSERT leaves just this lambda, not the test.
  auto tilt = [&](float speed, float value) {
    gm.player->transform().setRotation(kIdentity);  // so the signed speed is exactly `speed`
    body->setVelocity(Vec3(0, 0, speed));
    ASSERT_EQ(gm.playerControl->signedSpeed(), speed);
    gm.CameraTiltOnSteer(value);
  };
  tilt(3.0f, 10.0f);
  // Five degrees a second is 0.1 a step, so a target of 10 is still far off after nine steps.
  kit.world.step(9);
  const float moved = cam->lens.dutch;
  EXPECT_NEAR(moved, 1.0f, 0.15f);  // about ten steps of 0.1
  tilt(2.0f, -10.0f);               // exactly 2: stops the running tilt, starts none
  kit.world.step(20);
  EXPECT_EQ(cam->lens.dutch, moved);

  // From about 1.0 down to 0.55 takes some five steps, well within the 30. The last step has to
  // land on the target without passing it, hence the exact comparison after the loop.
  tilt(3.0f, 0.55f);
  float previous = cam->lens.dutch;
  for (int i = 0; i < 30; ++i) {
    kit.world.step();
    EXPECT_LE(std::abs(cam->lens.dutch - previous), 5.0f * 0.02f + 1e-5f);
    previous = cam->lens.dutch;
  }
  EXPECT_EQ(cam->lens.dutch, 0.55f);

  // A tilt value that is not a number is ignored, and the angle stays a number.
  {
    LogCapture log;
    // Once in the angle, a NaN would stay there through further arithmetic, and the comparison
    // with 0.55 would fail.
    tilt(3.0f, std::nanf(""));
    kit.world.step(3);
    EXPECT_EQ(cam->lens.dutch, 0.55f);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "tilt"));
  }
  // Without a player truck a tilt request starts nothing.
  engine::destroyImmediate(gm.player.get());
  // The tilt helper reads gm.player, which is gone, so the manager is called directly.
  gm.CameraTiltOnSteer(5.0f);
  kit.world.step(5);
  EXPECT_EQ(cam->lens.dutch, 0.55f);
}

TEST(RaceClock, RaceStartReleasesTheTrucksAndStartsTheThemeMusic) {
  RaceKit kit;
  Settings::setInt("CurTheme", 1);
  auto s = kit.loadLevel({.sceneName = "11 to 20 levels", .buildIndex = 5});
  kit.world.step();
  GameManager& gm = *s.gm;
  EXPECT_FALSE(racetest::raceDisplayShown());
  // A kinematic body is not moved by forces, so the opponent stays on its mark until
  // EndCountdownFun hands it to physics.
  EXPECT_TRUE(gm.opponentControl->rigidbody()->isKinematic());
  EXPECT_TRUE(s.ui->startPointAnimPanel->activeSelf());
  gm.EndCountdownFun();
  EXPECT_FALSE(gm.opponentControl->rigidbody()->isKinematic());
  EXPECT_FALSE(gm.playerControl->rigidbody()->isKinematic());
  EXPECT_FALSE(gm.opponentControl->input()->autoInput());
  EXPECT_TRUE(gm.playerControl->isEngineRunning());
  EXPECT_TRUE(gm.opponentControl->isEngineRunning());
  EXPECT_TRUE(s.ui->gamePlayPanel->activeSelf());
  EXPECT_TRUE(s.ui->controlsPanel->activeSelf());
  EXPECT_FALSE(s.ui->startPointAnimPanel->activeSelf());
  EXPECT_TRUE(gm.mainCamera->activeSelf());
}

TEST(RaceClock, EveryLevelStartsWithTheFirstThemesMusicAndTheRaceStartPlaysItsOwn) {
  struct Case {
    int theme;
    const char* scene;
    int index;
    // The clip expected after the race start. The fourth theme shares the first one's clip.
    ClipName atRace;
  } cases[] = {{0, "1 to 10 levels", 1, ClipName::Theme1BgMusic},
               {1, "11 to 20 levels", 5, ClipName::Theme2BgMusic},
               {2, "21 to 30 levels", 7, ClipName::Theme3BgMusic},
               {3, "31 to 40 levels", 8, ClipName::Theme1BgMusic}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theme);
    RaceKit kit;
    Settings::setInt("CurTheme", c.theme);
    // A rate other than 60 beforehand, so the check below shows that loading the level sets it.
    Application::setTargetFrameRate(500);
    auto s = kit.loadLevel({.sceneName = c.scene, .buildIndex = c.index, .levels = 1, .sound = true});
    kit.world.step();
    SoundManager& sound = *SoundManager::Instance;
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // The test's music clips share one name and the same samples, so they can be told apart just
    // by identity.
    EXPECT_EQ(sound.musicSource->clip(), sound.theme1BgMusic);
    s.gm->EndCountdownFun();
    kit.world.run(1.2);  // a change of track fades over a second
    EXPECT_EQ(sound.musicSource->clip(), sound.clipFor(c.atRace));
    EXPECT_TRUE(sound.musicSource->isPlaying());
  }
}
