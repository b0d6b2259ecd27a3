// The finish, the win and fail sequences, rewards and counters, and the coin text.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "RaceKit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleInput.h"

using namespace engine;
using racetest::LevelOptions;
using racetest::RaceKit;

namespace {
// A level 0 with two finish triggers, raced from the start.
struct Finish {
  RaceKit kit;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  endpoint* first = nullptr;
  endpoint* second = nullptr;

  Finish() {
    // The second finish is built in the setup callback and appended to the same list as the
    // level's own trigger, so index 1 below is this one. It starts inactive, and the arming call
    // further down has to reach it through that list.
    auto s = kit.loadLevel({.levels = 1}, [](GameManager& gm) {
      GameObject& extraFinish = content::node("Finish 2", *gm.levelsArr[0], {10, 1, 40});
      extraFinish.addComponent<BoxCollider>()->setTrigger(true);
      extraFinish.addComponent<endpoint>();
      extraFinish.setActive(false);
      gm.endPointTriggers[0].levelEndPointTriggers.emplace_back(extraFinish);
    });
    gm = s.gm;
    ui = s.ui;
    kit.world.step();
    // Both calls are made by hand so that a test need not wait out the countdown or the ten
    // seconds before the finish is armed. The step before them lets the level start up first.
    gm->EndCountdownFun();
    gm->EnableEndTriggersAfter();
    first = gm->endPointTriggers[0].levelEndPointTriggers[0]->getComponent<endpoint>();
    second = gm->endPointTriggers[0].levelEndPointTriggers[1]->getComponent<endpoint>();
  }
  Collider& playerCollider() { return *gm->player->getComponent<BoxCollider>(); }
  Collider& opponentCollider() { return *gm->opponent->getComponent<BoxCollider>(); }
  // Runs the clock on by whole physics steps without moving the world.
  void advanceClock(float seconds) {
    // The half added before the cast rounds to the nearest whole step, since the float division
    // can land just under a whole number and lose one. For example, 85.9 s at 0.02 s a step gives
    // 4295 calls.
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) gm->onPhysicsStep();
  }
};
}  // namespace

TEST(Finish, UntaggedEntriesAreIgnoredAndTheFirstTaggedTruckDecides) {
  Finish f;
  GameObject& stray = content::node("Stray");
  auto* strayCollider = stray.addComponent<BoxCollider>();
  // The handlers are called directly with a collider, so the outcome depends on who enters and in
  // which order, not on where the bodies are.
  f.first->onTriggerEnter(*strayCollider);
  EXPECT_FALSE(endpoint::isLevelComplete);
  EXPECT_TRUE(f.ui->gamePlayPanel->activeSelf());

  // The opponent arrives first at one trigger; the player a moment later at the other.
  f.first->onTriggerEnter(f.opponentCollider());
  // The two triggers are separate objects, but the completion flag is a static of endpoint. The
  // player's later entry at the other trigger must therefore leave the defeat standing.
  f.second->onTriggerEnter(f.playerCollider());
  EXPECT_TRUE(endpoint::isLevelComplete);
  EXPECT_TRUE(f.ui->defeatPanel->activeSelf());
  const std::string clockAtFinish = f.ui->timerText->text;
  EXPECT_FALSE(f.ui->gamePlayPanel->activeSelf());
  EXPECT_FALSE(f.ui->controlsPanel->activeSelf());
  // Either way the player loses control and the view goes to the player's finish camera.
  EXPECT_FALSE(f.gm->playerControl->input()->enabled());
  EXPECT_EQ(f.gm->playerControl->rigidbody()->drag(), 1.0f);
  EXPECT_TRUE(f.gm->completeCamPlayer->activeSelf());
  EXPECT_FALSE(f.gm->mainCamera->activeSelf());
  // By 2.1 s after the finish the view has moved on from the player's finish camera, and the
  // opponent has lost its input and gained drag. It is still a moving body at this point and is
  // frozen only during the next 5.1 s.
  f.kit.world.run(2.1);
  EXPECT_EQ(f.ui->timerText->text, clockAtFinish);  // a loss stops the clock at once
  EXPECT_TRUE(f.gm->completeCamera->activeSelf());
  EXPECT_FALSE(f.gm->completeCamPlayer->activeSelf());
  EXPECT_FALSE(f.gm->opponentControl->input()->enabled());
  EXPECT_EQ(f.gm->opponentControl->rigidbody()->drag(), 1.0f);
  EXPECT_FALSE(f.gm->opponentControl->rigidbody()->isKinematic());
  f.kit.world.run(5.1);
  EXPECT_TRUE(f.gm->opponentControl->rigidbody()->isKinematic());
  EXPECT_FALSE(f.ui->victoryPanel->activeSelf());
  EXPECT_FALSE(f.ui->completePanel->activeSelf());
  EXPECT_TRUE(Analytics::has("Th_1_L_01_L"));
  EXPECT_FALSE(Analytics::has("Th_1_L_01_W"));
}

TEST(Finish, WinTimelineAndRewardsWithASeededRandom) {
  Finish f;
  Settings::setInt("totalCoins", 1000);
  // A leftover count that the reward must replace: further down the counter has to equal the drawn
  // coins, not 3 plus them.
  f.gm->coinsCounter = 3;
  // The clock runs for another five seconds or so after the win, so it stops near 85.9 + 5.0 =
  // 90.9 s. That reads 1:30 and stays well clear of the change to the next second.
  f.advanceClock(85.9f);
  LogCapture log;
  // The order is reversed from the test above: the player is first, so the opponent's entry must
  // not bring up the defeat panel.
  f.second->onTriggerEnter(f.playerCollider());
  f.first->onTriggerEnter(f.opponentCollider());
  EXPECT_FALSE(f.ui->defeatPanel->activeSelf());
  const std::string clockAtFinish = f.ui->timerText->text;
  f.kit.world.run(4.9);
  EXPECT_NE(f.ui->timerText->text, clockAtFinish);  // the clock runs on until the victory panel
  EXPECT_FALSE(f.ui->victoryPanel->activeSelf());
  f.kit.world.run(0.2);
  EXPECT_TRUE(f.ui->victoryPanel->activeSelf());
  const racetest::ShownClock atVictory = racetest::shownClock();
  EXPECT_EQ(atVictory.minutes, 1);
  EXPECT_EQ(atVictory.seconds, 30);
  const std::string clockAtVictory = f.ui->timerText->text;
  // The victory panel opens about 5 s after the finish and gives way to the complete panel about 4
  // s later. The runs of 3.8 s and 0.2 s sit on either side of that change.
  f.kit.world.run(3.8);
  EXPECT_EQ(f.ui->timerText->text, clockAtVictory);
  EXPECT_TRUE(f.ui->victoryPanel->activeSelf());
  f.kit.world.run(0.2);
  EXPECT_FALSE(f.ui->victoryPanel->activeSelf());
  EXPECT_TRUE(f.ui->completePanel->activeSelf());
  // The rewards have not been paid yet when the complete panel opens, which leaves room to seed
  // the generator before they are drawn.
  EXPECT_EQ(Settings::getInt("totalCoins"), 1000);

  // The test makes the same draws as the reward code and then seeds again, so the game gets the
  // same two numbers. The order matters: bonus first, coins second. Swapping the draws, or adding
  // another one before them, would change both expected amounts.
  Random::seed(77);
  const int bonus = Random::range(7000, 10000);
  const int coins = Random::range(5000, 12000);
  Random::seed(77);
  f.kit.world.run(0.3);
  // A clock of 1:30 is worth 600 + 900 = 1500, the number the log line must carry too.
  const int time = 600 + 30 * 30;
  EXPECT_EQ(f.gm->coinsCounter, coins);
  EXPECT_EQ(Settings::getInt("totalCoins"), 1000 + time + bonus + coins);
  EXPECT_TRUE(log.contains("Race Time Reward1500"));
  EXPECT_TRUE(Analytics::has("Th_1_L_01_W"));
  EXPECT_EQ(Settings::getInt("CurLevel"), 1);  // the win unlocked the next level
  EXPECT_EQ(Settings::getInt("Theme0FLevel"), 1);
  // The texts count up to their amounts, so they are compared only once the counters have had time
  // to finish.
  f.kit.world.run(3.0);
  EXPECT_EQ(f.ui->RaceTimeWinText->text, "1.5K");
  EXPECT_EQ(f.ui->ColCoinWinText->text, GameManager::FormatCoins(static_cast<float>(coins)));
  EXPECT_EQ(f.ui->RaceBonusWinText->text, GameManager::FormatCoins(static_cast<float>(bonus)));
  EXPECT_EQ(f.ui->TotalWinText->text, GameManager::FormatCoins(static_cast<float>(time + bonus + coins)));
}

TEST(Finish, FailTimelineAndRewards) {
  Finish f;
  // A loss stops the clock at once, so no extra seconds are added here: it stays in the middle of
  // second 45, which is worth 900 in the total below.
  f.advanceClock(45.5f);
  f.first->onTriggerEnter(f.opponentCollider());
  EXPECT_TRUE(f.ui->defeatPanel->activeSelf());
  // The defeat panel gives way to the fail panel between 3.4 s and 3.6 s after the finish.
  f.kit.world.run(3.4);
  EXPECT_TRUE(f.ui->defeatPanel->activeSelf());
  f.kit.world.run(0.2);
  EXPECT_FALSE(f.ui->defeatPanel->activeSelf());
  EXPECT_TRUE(f.ui->failPanel->activeSelf());
  // As in the win, the draws are repeated from the same seed, bonus before coins, but from the
  // lower ranges of a loss.
  Random::seed(5);
  const int bonus = Random::range(5000, 8000);
  const int coins = Random::range(4000, 6000);
  Random::seed(5);
  f.kit.world.run(0.3);
  const int total = 900 + bonus + coins;
  // The stored balance equals the reward alone, because this race begins with no coins. The
  // current level stays at 0, since a loss unlocks nothing.
  EXPECT_EQ(Settings::getInt("totalCoins"), total);
  EXPECT_EQ(Settings::getInt("CurLevel"), 0);
  f.kit.world.run(2.5);
  EXPECT_EQ(f.ui->RaceTimeLoseText->text, "900");
  EXPECT_EQ(f.ui->ColCoinLoseText->text, GameManager::FormatCoins(static_cast<float>(coins)));
  EXPECT_EQ(f.ui->RaceBonusLoseText->text, GameManager::FormatCoins(static_cast<float>(bonus)));
  EXPECT_EQ(f.ui->TotalLoseText->text, GameManager::FormatCoins(static_cast<float>(total)));
  EXPECT_TRUE(Analytics::has("Th_1_L_01_L"));
}

TEST(Finish, CountersStepAtLeastOneAndEndExactlyOnTheTarget) {
  // At 0.02 s a frame, 0.5 s is 25 frames. A target of 10 would then move by 0.4 a frame, which is
  // raised to 1, so it arrives after 10 frames instead of 25. A target of 2500 over 50 frames
  // moves by 50 and uses the whole duration.
  struct Case {
    float target, duration;
    int frames;  // frames that show a value below the target
  } cases[] = {{10, 0.5f, 10}, {2500, 1.0f, 50}, {1234, 1.0f, 50}, {0, 0.5f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    RaceKit kit;
    auto s = kit.loadLevel({.levels = 1});
    kit.world.step();
    Ref<Text> text = s.ui->TotalWinText;
    RoutineHandle h = s.gm->startRoutine(s.gm->ShowCounterNumbers(0.5f, 0, c.target, c.duration, text));
    // This is still inside the 0.5 s delay, during which the text must stay empty.
    kit.world.run(0.45);
    EXPECT_EQ(text->text, "");
    // Count the frames that show a value, from the end of the delay to the routine's end.
    std::vector<std::string> shown;
    // The limit of 100 steps, or 2 s, exceeds the rest of the delay plus the longest duration, so
    // a counter that never ends fails the check below instead of hanging the test.
    for (int i = 0; i < 100 && s.gm->isRoutineRunning(h); ++i) {
      kit.world.step();
      if (!text->text.empty()) shown.push_back(text->text);
    }
    EXPECT_FALSE(s.gm->isRoutineRunning(h));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), GameManager::FormatCoins(c.target));
    // The tolerance of one covers the closing frame that shows the target itself. With a target of
    // 0 the text is still written once, so one frame is seen where the table says 0.
    EXPECT_NEAR(static_cast<int>(shown.size()), c.frames, 1);
    if (c.target == 10) {
      EXPECT_EQ(shown.front(), "1");
    }
  }
}

TEST(Finish, FormatCoins) {
  // The suffix is chosen before rounding: 999.6 is below 1000, so it gets no K and then rounds to
  // 1000. From 1000 upwards one decimal is kept, so 12345 becomes 12.3K. Negative values get no
  // suffix, and a value that is not a number reads as 0.
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0, "0"},         {999, "999"},      {999.6f, "1000"},  {1000, "1.0K"},   {1500, "1.5K"},
               {12345, "12.3K"}, {42500, "42.5K"},  {2.5e6f, "2.5M"},  {3e9f, "3.0B"},   {1.5e12f, "1.5T"},
               {std::nanf(""), "0"}, {-2500.4f, "-2500"}};
  for (const auto& c : cases) EXPECT_EQ(GameManager::FormatCoins(c.value), c.text) << c.value;
  EXPECT_EQ(GameManager::FormatCoins(-1e30f).front(), '-');  // no overflow on the way to a whole number
}

TEST(Finish, DoubleRewardPaysEachTimeAndSaturatesTheBalance) {
  RaceKit kit;
  auto s = kit.loadLevel({.levels = 1});
  kit.world.step();
  kit.ads->rewardedReady = true;
  Settings::setInt("totalCoins", 40000);
  s.gm->DoubleRewardCall();
  // The reward of 2500 is paid when the advert closes: 40000 becomes 42500, and a second advert
  // brings 45000.
  kit.ads->closeRewarded();
  EXPECT_EQ(Settings::getInt("totalCoins"), 42500);
  kit.world.run(3.2);
  EXPECT_EQ(s.ui->RaceBonusWinText->text, "2.5K");
  // After doubling, the total text shows the whole balance, whereas after a win it shows the sum
  // of that race's rewards.
  EXPECT_EQ(s.ui->TotalWinText->text, "42.5K");
  s.gm->DoubleRewardCall();
  kit.ads->closeRewarded();
  EXPECT_EQ(Settings::getInt("totalCoins"), 45000);

  // The balance stays within 0 .. INT_MAX.
  Settings::setInt("totalCoins", INT_MAX - 100);
  s.gm->GrantDoubleReward();
  EXPECT_EQ(Settings::getInt("totalCoins"), INT_MAX);
  // A negative balance counts as 0 before the reward is added, which gives 2500 and not -37500.
  Settings::setInt("totalCoins", -40000);
  s.gm->GrantDoubleReward();
  EXPECT_EQ(Settings::getInt("totalCoins"), 2500);

  // No rewarded advert ready: only the click.
  kit.ads->rewardedReady = false;
  s.gm->DoubleRewardCall();
  EXPECT_TRUE(kit.ads->rewardedClosers.empty());
}

TEST(Finish, TriggersAreArmedOnlyTenSecondsAfterTheStart) {
  RaceKit kit;
  auto s = kit.loadLevel({.levels = 1});
  kit.world.step();
  GameObject& opponent = *s.gm->opponent;  // kinematic until the race starts: it goes where it is put
  const Vec3 start = opponent.transform().position();
  const Vec3 finish = s.gm->endPointTriggers[0].levelEndPointTriggers[0]->transform().position();
  kit.world.run(1.0);
  // The opponent is put at the finish for a whole second while the trigger is still unarmed, and
  // nothing may happen.
  opponent.transform().setPosition(finish - Vec3(0, 1, 0));
  kit.world.run(1.0);
  EXPECT_FALSE(endpoint::isLevelComplete);
  // It is moved away before the trigger is armed, so the finish at the end comes from a fresh
  // entry and not from a truck that was already standing there.
  opponent.transform().setPosition(start);
  kit.world.run(8.2);
  ASSERT_TRUE(s.gm->endPointTriggers[0].levelEndPointTriggers[0]->activeSelf());
  opponent.transform().setPosition(finish - Vec3(0, 1, 0));
  kit.world.run(0.2);
  EXPECT_TRUE(endpoint::isLevelComplete);
  EXPECT_TRUE(s.ui->defeatPanel->activeSelf());
}
