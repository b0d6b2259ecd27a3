// The stunt map: its countdown runs out and stops the player's truck behind the time-out panel, whose
// more-time button buys 90 s more with an advert; once it closes the run goes on.
#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "ads/AdsManager.h"
#include "content/GameStatics.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "race/GameManager.h"
#include "race/RaceKit.h"
#include "race/UIManager.h"

using namespace engine;

TEST(StuntMap, TheCountdownRunsOutAndAnAdvertBuysMoreTime) {
  content::resetGameStatics();
  auto fake = std::make_unique<racetest::FakeAds>();
  racetest::FakeAds* ads = fake.get();
  Services::setAdvertising(std::move(fake));
  RaceWorld rw;
  Settings::setInt("CurLevel", 7);  // whatever level the garage stored, the one course runs
  rw.load("Stunt Map");
  content::node("Ads").addComponent<AdsManager>();
  rw.world.step();
  GameManager* gm = GameManager::instance.get();
  UIManager* ui = UIManager::instance.get();
  ASSERT_TRUE(gm && ui && gm->StuntTimeOutPanel && gm->playerControl);
  EXPECT_TRUE(gm->levelsArr[7]->activeSelf());

  // The intro hands over to the countdown.
  ASSERT_TRUE(rw.world.runUntil([&] { return ui->gamePlayPanel->activeSelf(); }, 20.0));
  const double start = rw.world.engine().realtime();
  rw.world.run(1.0);
  EXPECT_EQ(ui->timerText->text, "89");
  ASSERT_TRUE(rw.world.runUntil([&] { return gm->StuntTimeOutPanel->activeSelf(); }, 95.0)) << ui->timerText->text << " fail " << ui->failPanel->activeSelf() << " complete " << ui->completePanel->activeSelf();
  EXPECT_NEAR(rw.world.engine().realtime() - start, 90.0, 0.2);
  EXPECT_FALSE(gm->playerControl->isEngineRunning());
  EXPECT_FALSE(ui->gamePlayPanel->activeSelf());
  EXPECT_FALSE(ui->controlsPanel->activeSelf());
  rw.world.run(2.0);
  const std::string stopped = ui->timerText->text;
  rw.world.run(1.0);
  EXPECT_EQ(ui->timerText->text, stopped);  // the countdown waits

  // No advert ready: the button only clicks. With one, its close gives the time back.
  EXPECT_TRUE(UISystem::tap("watchAdToGetTime"));
  EXPECT_TRUE(ads->rewardedClosers.empty());
  ads->rewardedReady = true;
  EXPECT_TRUE(UISystem::tap("watchAdToGetTime"));
  ASSERT_EQ(ads->rewardedClosers.size(), 1u);
  ads->closeRewarded();
  rw.world.step();
  EXPECT_FALSE(gm->StuntTimeOutPanel->activeSelf());
  EXPECT_TRUE(gm->playerControl->isEngineRunning());
  EXPECT_TRUE(ui->gamePlayPanel->activeSelf());
  EXPECT_TRUE(ui->controlsPanel->activeSelf());
  rw.world.run(1.0);
  EXPECT_EQ(ui->timerText->text, "89");
  Services::reset();
}
