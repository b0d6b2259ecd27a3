// Level progress and the scene changes of the race screen, with the trial truck and interstitials.
#include <gtest/gtest.h>

#include "RaceKit.h"

using namespace engine;
using racetest::LevelOptions;
using racetest::RaceKit;

// The current level moves on only if it is not past the furthest one and not the last of its
// theme; the furthest level rises only when it is overtaken. So 3 with furthest 3 gives 4 and 4, 1
// with furthest 5 gives 2 and 5, and 6 with furthest 2 stays. The unlock lines appear for theme 0
// only: "1" when both rise, "2" when just the current one does.
TEST(LevelProgress, EnableNextLevelRaisesTheCurrentAndFurthestLevel) {
  struct Case {
    int theme, cur, furthest;
    int curAfter, furthestAfter;
    const char* log;  // null: no unlock line
  } cases[] = {
      {0, 3, 3, 4, 4, "Level Unlock 1"}, {0, 1, 5, 2, 5, "Level Unlock 2"}, {1, 2, 2, 3, 3, nullptr},
      {2, 0, 0, 1, 1, nullptr},          {0, 9, 9, 9, 9, nullptr},          {3, 4, 4, 4, 4, nullptr},
      {0, 6, 2, 6, 2, nullptr},          {1, 8, 8, 9, 9, nullptr},
      // A stored level below the first advances as the first did; one at the int limit is past the tenth.
      {0, -5, 0, 1, 1, "Level Unlock 1"}, {0, INT_MAX, 9, INT_MAX, 9, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.theme) + "/" + std::to_string(c.cur) + "/" + std::to_string(c.furthest));
    RaceKit kit;
    // Each theme keeps its furthest level under a key of its own, while "CurLevel" is shared by
    // all themes.
    const std::string key = "Theme" + std::to_string(c.theme) + "FLevel";
    Settings::setInt("CurTheme", c.theme);
    Settings::setInt("CurLevel", c.cur);
    Settings::setInt(key, c.furthest);
    auto s = kit.loadLevel({.levels = 10, .ads = false});
    kit.world.step();
    // Opened after the level has started, so only lines from the call under test are searched.
    LogCapture log;
    s.gm->EnableNextLevel();
    EXPECT_EQ(Settings::getInt("CurLevel"), c.curAfter);
    EXPECT_EQ(Settings::getInt(key), c.furthestAfter);
    // Looks for the common part of both lines, so a case that expects none fails on either of
    // them.
    EXPECT_EQ(log.contains("Level Unlock"), c.log != nullptr);
    if (c.log) {
      EXPECT_TRUE(log.contains(c.log));
    }
  }
}

namespace {
// Each value stands for one method of the race manager, picked in the switch of `runSceneCase`.
enum class Press { Next, Restart, WinRestart, Home, SkipReward };

struct SceneCase {
  const char* scene;
  int buildIndex;
  int theme, level;  // stored when the race starts
  // When true a trial truck is stored under "TryOnce"; `trialLeft` says whether that key is still
  // there right after the press.
  bool trial;
  bool won;  // the win's level progress ran before the press
  Press press;
  const char* expectScene;
  int expectLevel;  // the new scene's race level, or the stored "CurLevel" for the garage
  bool trialLeft;
  int interstitials;
};

// Plays one row of the table: stores the progress, starts the race, optionally records the win,
// makes the press and checks what must be true at once. Then it waits for the new scene and checks
// where the player ended up.
void runSceneCase(const SceneCase& c) {
  RaceKit kit;
  // An interstitial is ready in every row, so a count of 0 means that the press did not ask for
  // one.
  kit.ads->interstitialReady = true;
  Settings::setInt("CurTheme", c.theme);
  Settings::setInt("CurLevel", c.level);
  // The furthest level equals the current one, so a win in the row can move the stored level on.
  Settings::setInt("Theme" + std::to_string(c.theme) + "FLevel", c.level);
  Settings::setInt("STruck", 1);
  if (c.trial) Settings::setInt("TryOnce", 4);
  auto s = kit.loadLevel({.sceneName = c.scene, .buildIndex = c.buildIndex});
  kit.world.step();
  GameManager* gm = s.gm;
  if (c.won) gm->EnableNextLevel();
  switch (c.press) {
    case Press::Next: gm->startNextLevel(); break;
    case Press::Restart: gm->RestartRace(); break;
    case Press::WinRestart: gm->WinRestartRace(); break;
    case Press::Home: gm->GetBackToHome(); break;
    case Press::SkipReward: gm->SkipLevelReward(); break;
  }
  // Checked before any frame passes: the trial key and the interstitial are settled by the press
  // itself, not by the loading that follows.
  EXPECT_EQ(Settings::hasKey("TryOnce"), c.trialLeft);
  EXPECT_EQ(kit.ads->interstitialsShown, c.interstitials);
  ASSERT_TRUE(s.ui->LoadingPanel->activeSelf());
  // The garage has no race manager and another race has a new one, so either ends the wait. The
  // old pointer is only compared here, never followed. The bar needs about 4.1 seconds, which fits
  // in the limit of 8.
  ASSERT_TRUE(kit.world.runUntil([&] { return !GameManager::instance || GameManager::instance.get() != gm; }, 8.0));
  // One more frame lets the new scene's manager start and switch on its level.
  kit.world.step();
  EXPECT_EQ(SceneManager::activeScene().name, c.expectScene);
  // Turned into a string because comparing two `const char*` values would compare addresses rather
  // than text.
  if (std::string(c.expectScene) == "1Garage") {
    EXPECT_FALSE(GameManager::instance);
    EXPECT_EQ(Settings::getInt("CurLevel"), c.expectLevel);
  } else {
    ASSERT_TRUE(GameManager::instance);
    EXPECT_TRUE(GameManager::instance->levelsArr[static_cast<size_t>(c.expectLevel)]->activeSelf());
  }
  // Counted a second time to show that neither the loading nor the new scene added an
  // interstitial.
  EXPECT_EQ(kit.ads->interstitialsShown, c.interstitials);
}
}  // namespace

TEST(LevelProgress, SceneChoicesOfTheRaceScreen) {
  const char* t1 = "1 to 10 levels";
  // Row one: winning level 4 stores 5, and Next loads level 5. With a trial truck Next leads to
  // the garage instead, and the trial is used up after level 4 but kept after level 9, the last. A
  // restart after a win steps the stored 5 back to 4 so that the same level is played again. In
  // the fourth theme level 4 has no successor, so Next loads it once more.
  const SceneCase cases[] = {
      // Next after a win goes on to the level now stored, decided by the level just raced.
      {t1, 1, 0, 4, false, true, Press::Next, t1, 5, false, 1},
      {t1, 1, 0, 8, false, true, Press::Next, t1, 9, false, 1},
      {t1, 1, 0, 9, true, true, Press::Next, "1Garage", 9, true, 1},
      {t1, 1, 0, 4, true, true, Press::Next, "1Garage", 5, false, 1},
      {"DemoScene", 3, 0, 0, false, true, Press::Next, "1Garage", 1, false, 0},
      {"31 to 40 levels", 8, 3, 4, false, true, Press::Next, "31 to 40 levels", 4, false, 1},
      // Restarts replay; the first level shows no interstitial.
      {t1, 1, 0, 0, false, false, Press::Restart, t1, 0, false, 0},
      {t1, 1, 0, 3, true, false, Press::Restart, t1, 3, true, 1},
      {t1, 1, 0, 4, false, true, Press::WinRestart, t1, 4, false, 1},
      {t1, 1, 0, 0, false, false, Press::WinRestart, t1, 0, false, 0},
      {t1, 1, 0, 9, true, true, Press::Home, "1Garage", 9, true, 1},
      // The skip advert's payout advances and loads without an interstitial.
      {t1, 1, 0, 2, false, false, Press::SkipReward, t1, 3, false, 0},
      {t1, 1, 0, 2, true, false, Press::SkipReward, "1Garage", 3, false, 0},
      {"31 to 40 levels", 8, 3, 4, false, false, Press::SkipReward, "31 to 40 levels", 4, false, 0},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("case " + std::to_string(i++));
    runSceneCase(c);
  }
}

// The first request wins: the way home is already loading when the restart is pressed, so the
// restart only logs a warning and the garage still opens.
TEST(LevelProgress, RestartAndHomeSetTimeScaleBackAndASecondLoadIsRefused) {
  RaceKit kit;
  auto s = kit.loadLevel();
  kit.world.step();
  // Without the pause the time scale check would hold even if the button did nothing.
  s.gm->PauseGame();
  LogCapture log;
  s.gm->GetBackToHome();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  s.gm->RestartRace();
  EXPECT_TRUE(log.contains(LogLevel::Warning, "already running"));
  ASSERT_TRUE(kit.world.runUntil([] { return SceneManager::activeScene().name != "1 to 10 levels"; }, 8.0));
  // Thirty more frames after the change show that the refused restart does not replace the garage.
  kit.world.step(30);
  EXPECT_EQ(SceneManager::activeScene().name, "1Garage");
}

TEST(LevelProgress, LoadingBarShowsWholePercentagesAndLetsTheSceneInWhenFull) {
  RaceKit kit;
  auto s = kit.loadLevel();
  kit.world.step();
  s.gm->GetBackToHome();
  EXPECT_TRUE(s.ui->LoadingPanel->activeSelf());
  // 2.0 seconds of filling at 0.25 a second give 0.5. Frame rounding may put the whole number one
  // to either side, hence the three texts accepted below.
  kit.world.run(2.1);  // 0.1 s wait, then 0.25 a second
  // The bar, not the load, decides when the scene changes, so at half full the race scene is still
  // the active one.
  EXPECT_EQ(SceneManager::activeScene().name, "1 to 10 levels");
  const std::string shown = s.ui->loaderText->text;
  EXPECT_TRUE(shown == "49 %" || shown == "50 %" || shown == "51 %") << shown;
  EXPECT_NEAR(s.ui->loaderImage->fillAmount(), 0.5f, 0.01f);
  // The remaining half takes about 2 seconds.
  ASSERT_TRUE(kit.world.runUntil([] { return SceneManager::activeScene().name == "1Garage"; }, 3.0));
}

TEST(LevelProgress, SkipButtonAsksForTheSkipAdvertWhenTheManagerExists) {
  RaceKit kit;
  kit.ads->rewardedReady = true;
  auto s = kit.loadLevel();
  kit.world.step();
  s.gm->SkipLevelBtnListener();
  // One stored closer means one rewarded advert was opened and is waiting to be closed.
  EXPECT_EQ(kit.ads->rewardedClosers.size(), 1u);
}

TEST(LevelProgress, SkipButtonWithoutAdvertisingManagerOnlyClicks) {
  RaceKit kit;
  // An advert is ready, so the empty list below comes from the missing manager and not from a lack
  // of adverts.
  kit.ads->rewardedReady = true;
  auto s = kit.loadLevel({.ads = false});
  kit.world.step();
  s.gm->SkipLevelBtnListener();
  EXPECT_TRUE(kit.ads->rewardedClosers.empty());
}

// A failed load has to undo its own start: the loading panel is hidden again and the mark that a
// load is running is cleared. Otherwise each later button would be refused and the player would be
// stuck in the race.
TEST(LevelProgress, AnUnknownSceneLeavesTheButtonsFreeToTryAgain) {
  RaceKit kit;
  auto s = kit.loadLevel();
  kit.world.step();
  LogCapture log;
  s.gm->LoadScene("No Such Scene");
  // Covers the 0.1 second wait before loading, after which the unknown name is found out.
  kit.world.run(0.3);
  EXPECT_TRUE(log.contains(LogLevel::Error, "No Such Scene"));
  EXPECT_FALSE(s.ui->LoadingPanel->activeSelf());
  s.gm->GetBackToHome();
  EXPECT_FALSE(log.contains(LogLevel::Warning, "already running"));
  ASSERT_TRUE(kit.world.runUntil([] { return SceneManager::activeScene().name == "1Garage"; }, 8.0));
}

TEST(LevelProgress, WinRestartNeverLowersTheLevelBelowTheFirst) {
  RaceKit kit;
  auto s = kit.loadLevel({.ads = false});
  kit.world.step();
  // Stored after the level has started, so the restart is the first to meet the negative value. It
  // must neither count down to -3 nor correct the value.
  Settings::setInt("CurLevel", -2);
  s.gm->WinRestartRace();
  EXPECT_EQ(Settings::getInt("CurLevel"), -2);
}

// These two buttons go by build index, 1 and 6, and skip both the loading bar and the
// interstitial.
TEST(LevelProgress, CutsceneButtonsLoadTheirScenesAtOnceWithoutTheBar) {
  struct Case {
    bool stunt;
    int index;
  } cases[] = {{false, 1}, {true, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    RaceKit kit;
    kit.ads->interstitialReady = true;
    SceneList::add(1, "Cutscene Scene", [] { content::node("Cutscene"); });
    SceneList::add(6, "Stunt Map", [] { content::node("Stunt"); });
    // The race runs at index 5, so neither target is the scene that is already active.
    auto s = kit.loadLevel({.sceneName = "11 to 20 levels", .buildIndex = 5, .levels = 1});
    kit.world.step();
    if (c.stunt)
      s.gm->RestartCutscene();
    else
      s.gm->GetStarCutscene();
    EXPECT_FALSE(s.ui->LoadingPanel->activeSelf());
    // Half a second is far less than the 4 seconds the bar would take to fill.
    ASSERT_TRUE(kit.world.runUntil([&] { return SceneManager::activeScene().buildIndex == c.index; }, 0.5));
    EXPECT_EQ(kit.ads->interstitialsShown, 0);
  }
}
