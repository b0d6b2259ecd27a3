#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/services/LocalAdvertisingService.h"

using namespace engine;

TEST(LocalAdverts, FillAfterTheirDelayInRealTimeShowAndCallBackOnClose) {
  TestWorld w(0.1);
  LogCapture log;
  LocalAdvertisingService ads;
  ads.setFillDelay(AdKind::Interstitial, 1.0);
  ads.setFillDelay(AdKind::Rewarded, 3.0);
  EXPECT_TRUE(ads.mayShowAdverts());
  EXPECT_FALSE(ads.isInterstitialReady());  // nothing fills before initialise
  ads.initialize();
  EXPECT_FALSE(ads.isInterstitialReady());

  // Real time, so a paused game still fills.
  Time::setTimeScale(0.0f);
  w.run(0.8);
  EXPECT_FALSE(ads.isInterstitialReady());
  w.run(0.4);
  EXPECT_TRUE(ads.isInterstitialReady());
  EXPECT_FALSE(ads.isRewardedReady());
  w.run(2.0);
  EXPECT_TRUE(ads.isRewardedReady());
  Time::setTimeScale(1.0f);

  int interstitialClosed = 0;
  ads.showInterstitial([&] { ++interstitialClosed; });
  EXPECT_TRUE(ads.isShowing());
  EXPECT_EQ(ads.showingKind(), AdKind::Interstitial);
  EXPECT_FALSE(ads.isInterstitialReady());  // used up; refills after the delay
  // One advert at a time: a second show while one is up is refused and never calls back.
  bool stray = false;
  ads.showRewarded([&](bool) { stray = true; });
  EXPECT_TRUE(log.contains(LogLevel::Warning, "already on screen"));
  EXPECT_TRUE(ads.isRewardedReady());
  ads.close();
  EXPECT_EQ(interstitialClosed, 1);
  EXPECT_FALSE(ads.isShowing());
  ads.close();  // nothing on screen: logged, no second callback
  EXPECT_EQ(interstitialClosed, 1);

  std::vector<bool> rewarded;
  ads.showRewarded([&](bool completed) { rewarded.push_back(completed); });
  ads.close(false);
  EXPECT_EQ(rewarded, std::vector<bool>{false});
  EXPECT_FALSE(stray);
  EXPECT_FALSE(ads.isRewardedReady());
  ads.showRewarded([&](bool completed) { rewarded.push_back(completed); });  // none ready: no callback
  EXPECT_FALSE(ads.isShowing());
  w.run(3.5);
  EXPECT_TRUE(ads.isRewardedReady());
  EXPECT_TRUE(ads.isInterstitialReady());

  ads.showAppOpen();
  EXPECT_EQ(ads.showingKind(), AdKind::AppOpen);
  ads.close();

  for (const char* line : {"Ads: initialize (local)", "Ads: show interstitial", "Ads: interstitial closed",
                           "Ads: rewarded closed (cut short)", "Ads: show rewarded: none ready", "Ads: show app-open",
                           "Ads: close with no advert on screen"})
    EXPECT_TRUE(log.contains(line)) << line;
}

TEST(LocalAdverts, TestsScriptReadinessAndTheClosingCallbackCanShowTheNext) {
  double now = 0;
  LocalAdvertisingService ads(AdsMode::Local, [&] { return now; });
  ads.initialize();
  ads.setReady(AdKind::Rewarded, true);
  EXPECT_TRUE(ads.isRewardedReady());
  ads.setReady(AdKind::Interstitial, false);
  now = 1000;
  EXPECT_FALSE(ads.isInterstitialReady());  // held empty whatever the clock says
  ads.setReady(AdKind::Interstitial, true);

  // A callback that shows the next advert keeps its own callback.
  int order = 0, rewardedAt = 0, interstitialAt = 0;
  ads.showRewarded([&](bool completed) {
    EXPECT_TRUE(completed);
    rewardedAt = ++order;
    ads.showInterstitial([&] { interstitialAt = ++order; });
  });
  ads.close();
  EXPECT_EQ(ads.showingKind(), AdKind::Interstitial);
  ads.close();
  EXPECT_EQ(rewardedAt, 1);
  EXPECT_EQ(interstitialAt, 2);

  LogCapture log;
  // A callback that throws is logged; the service stays usable.
  ads.setReady(AdKind::Rewarded, true);
  ads.showRewarded([](bool) { throw std::runtime_error("payout failed"); });
  EXPECT_NO_THROW(ads.close());
  EXPECT_TRUE(log.contains(LogLevel::Error, "payout failed"));
  EXPECT_FALSE(ads.isShowing());

  ads.setFillDelay(AdKind::AppOpen, -1);
  ads.setFillDelay(AdKind::AppOpen, std::nan(""));
  EXPECT_EQ(log.count("fill delay"), 2);
  EXPECT_DOUBLE_EQ(ads.fillDelay(AdKind::AppOpen), 2.0);
}

TEST(LocalAdverts, ModeOffIsNeverReady) {
  double now = 0;
  LocalAdvertisingService ads(AdsMode::Off, [&] { return now; });
  ads.initialize();
  ads.setReady(AdKind::Interstitial, true);
  now = 1e6;
  EXPECT_FALSE(ads.mayShowAdverts());
  EXPECT_FALSE(ads.isInterstitialReady());
  EXPECT_FALSE(ads.isRewardedReady());
  bool called = false;
  ads.showRewarded([&](bool) { called = true; });
  ads.showInterstitial([&] { called = true; });
  ads.showAppOpen();
  EXPECT_FALSE(ads.isShowing());
  EXPECT_FALSE(called);
  EXPECT_EQ(parseAdsMode("off"), AdsMode::Off);
  EXPECT_EQ(parseAdsMode("local"), AdsMode::Local);
  EXPECT_FALSE(parseAdsMode("admob"));
}
