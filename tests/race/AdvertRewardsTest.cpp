// The race's rewarded adverts: each closed advert pays its kind through the race manager, and
// nothing is paid once the race manager is gone.
#include <gtest/gtest.h>

#include "RaceKit.h"

using namespace engine;
using racetest::RaceKit;

TEST(AdvertRewards, EachKindPaysThroughTheRaceManager) {
  struct Case {
    int kind;
    int coinsAfter;
    int levelAfter;
    bool racing;
  } cases[] = {{2, 2500, 0, false}, {3, 0, 0, true}, {6, 0, 1, false}, {4, 0, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    RaceKit kit;
    kit.ads->rewardedReady = true;
    auto s = kit.loadLevel({.levels = 2});
    kit.world.step();
    LogCapture log;
    AdsManager::instance->ShowRewardedAd(c.kind);
    kit.ads->closeRewarded();
    EXPECT_EQ(Settings::getInt("totalCoins"), c.coinsAfter);
    EXPECT_EQ(Settings::getInt("CurLevel"), c.levelAfter);
    EXPECT_EQ(s.ui->LoadingPanel->activeSelf(), c.kind == 6);  // the skip loads the next level
    // More stunt time sets the clock going; the clock was still before the advert.
    const std::string clock = s.ui->timerText->text;
    kit.world.run(1.05);
    EXPECT_EQ(s.ui->timerText->text != clock, c.racing);
    if (c.kind == 4) {
      EXPECT_TRUE(log.contains("reward kind 4"));
    }
  }
}

TEST(AdvertRewards, NoAdvertReadyShowsNothingAndAGoneRaceManagerIsNotPaid) {
  RaceKit kit;
  auto s = kit.loadLevel({.levels = 1});
  kit.world.step();
  AdsManager::instance->ShowRewardedAd(2);
  EXPECT_TRUE(kit.ads->rewardedClosers.empty());
  kit.ads->rewardedReady = true;
  AdsManager::instance->ShowRewardedAd(2);
  destroyImmediate(&s.gm->gameObject());
  kit.ads->closeRewarded();
  EXPECT_EQ(Settings::getInt("totalCoins"), 0);
}
