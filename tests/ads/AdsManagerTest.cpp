// The advertising manager over the drawn local service: rewarded adverts pay their kind when the
// player closes them, interstitials come behind a loading popup or fall back to the house advert,
// and the app-open advert follows the application's return.
#include <gtest/gtest.h>

#include "AdsKit.h"
#include "ads/AdLoadingPopupReferences.h"
#include "ads/AppOpenAdController.h"
#include "engine/render/Texture.h"

using namespace adstest;

namespace {
// Shows a rewarded advert of `kind` and closes it as a player does, once the countdown allows.
bool watchRewarded(AdsKit& k, int kind) {
  if (!k.world.runUntil([] { return AdsManager::instance->IsRewardedAdLoaded(); }, 10.0)) return false;
  AdsManager::instance->ShowRewardedAd(kind);
  if (!k.closeAdvertWhenAllowed()) return false;
  k.world.step(2);  // the payout comes the frame after the close
  return true;
}
}  // namespace

TEST(AdsManager, FreeCoinsPay1000Then2000Then3000ThenAlways2000AndANewRunStartsAgain) {
  const int amounts[] = {1000, 2000, 3000, 2000, 2000};
  const int counters[] = {1, 2, 3, 1, 1};
  {
    AdsKit k;
    k.startRun();
    Payee& p = k.payee();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(watchRewarded(k, 1)) << i;
    ASSERT_EQ(p.paid.size(), 5u);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(p.paid[i].kind, RewardKind::FreeCoins);
      EXPECT_EQ(p.paid[i].grant.amount, amounts[i]) << i;
      EXPECT_EQ(p.paid[i].grant.adCounter, counters[i]) << i;
    }
  }
  AdsKit next;
  next.startRun();
  Payee& p = next.payee();
  ASSERT_TRUE(watchRewarded(next, 1));
  ASSERT_EQ(p.paid.size(), 1u);
  EXPECT_EQ(p.paid[0].grant.amount, 1000);
}

TEST(AdsManager, EveryClosedRewardedAdvertPaysItsKindEvenCutShortAndOtherKindsPayNothing) {
  AdsKit k;
  k.startRun();
  Payee& p = k.payee();
  LogCapture log;
  for (int kind = 1; kind <= 7; ++kind) ASSERT_TRUE(watchRewarded(k, kind)) << kind;
  // Each advert was closed as soon as the close control came, before its end.
  EXPECT_EQ(log.count("Ads: rewarded closed (cut short)"), 7);
  ASSERT_EQ(p.paid.size(), 6u);
  for (int kind = 1; kind <= 6; ++kind) EXPECT_EQ(static_cast<int>(p.paid[kind - 1].kind), kind);
  EXPECT_TRUE(log.contains("reward kind 7: nothing to pay"));
}

TEST(AdsManager, NothingReadyShowsNothingAndAGonePayoutLeavesTheFreeCoinsCounter) {
  AdsKit k;
  k.startRun();
  Payee& p = k.payee();
  k.ads->setReady(AdKind::Rewarded, false);
  EXPECT_FALSE(AdsManager::instance->IsRewardedAdLoaded());
  AdsManager::instance->ShowRewardedAd(4);
  k.world.step(2);
  EXPECT_FALSE(k.ads->isShowing());
  EXPECT_TRUE(p.paid.empty());

  // The screen that asked goes before the advert closes: nothing is paid, and the next free coins
  // are still the first amount.
  k.ads->setReady(AdKind::Rewarded, true);
  AdsManager::instance->ShowRewardedAd(1);
  destroyImmediate(&p.gameObject());
  ASSERT_TRUE(k.closeAdvertWhenAllowed());
  k.world.step(2);
  Payee& again = k.payee();
  ASSERT_TRUE(watchRewarded(k, 1));
  ASSERT_EQ(again.paid.size(), 1u);
  EXPECT_EQ(again.paid[0].grant.amount, 1000);
}

TEST(AdsManager, WithoutTheNetworkNoAdvertIsOfferedEvenWithTheHouseAdvertLoaded) {
  AdsKit k;
  k.startRun();
  k.ads->setReady(AdKind::Interstitial, true);
  k.ads->setReady(AdKind::Rewarded, true);
  SelfAds::instance->interstialLoaded = true;
  EXPECT_TRUE(AdsManager::instance->IsInterstitialAdLoaded());
  EXPECT_TRUE(AdsManager::instance->IsRewardedAdLoaded());
  k.net->set(Reachability::NotReachable);
  EXPECT_FALSE(AdsManager::instance->IsInterstitialAdLoaded());
  EXPECT_FALSE(AdsManager::instance->IsRewardedAdLoaded());
}

TEST(AdsManager, TheLoadingPopupWaitsInRealTimeWhilePausedThenTheInterstitialShows) {
  AdsKit k;
  k.startRun();
  AdsManager& m = *AdsManager::instance;
  // The kept manager's popup from the game's own template, for the scene-set wait.
  ASSERT_TRUE(m.showPopupBeforeAd);
  ASSERT_TRUE(m.adLoadingPopup);
  m.waitBeforeAdInSec = 2.0f;
  k.ads->setReady(AdKind::Interstitial, true);
  Time::setTimeScale(0.0f);
  ASSERT_TRUE(m.IsInterstitialAdLoaded());
  m.ShowInterstitialAd();
  ASSERT_TRUE(m.adLoadingPopupInstance);
  const auto* refs = m.adLoadingPopupInstance->getComponent<AdLoadingPopupReferences>();
  ASSERT_TRUE(refs && refs->adPopup);
  EXPECT_TRUE(refs->adPopup->activeInHierarchy());
  EXPECT_FALSE(k.ads->isShowing());
  // A scene change beside it does not cut the wait short.
  k.world.load([] { content::node("Next"); }, "Next", 91);
  k.world.run(1.9);
  EXPECT_TRUE(m.adLoadingPopupInstance);
  EXPECT_FALSE(k.ads->isShowing());
  k.world.run(0.2);
  EXPECT_EQ(k.ads->showingKind(), AdKind::Interstitial);
  k.world.step();
  EXPECT_FALSE(m.adLoadingPopupInstance);
  EXPECT_TRUE(k.overlay->cover());

  // A wait that is not a number shows the advert at once, with a warning.
  ASSERT_TRUE(k.closeAdvertWhenAllowed());
  LogCapture log;
  k.ads->setReady(AdKind::Interstitial, true);
  m.waitBeforeAdInSec = std::nanf("");
  m.ShowInterstitialAd();
  k.world.step();
  EXPECT_EQ(k.ads->showingKind(), AdKind::Interstitial);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "waitBeforeAdInSec"));
}

TEST(AdsManager, WithoutAServiceInterstitialTheHouseFullPageShowsAtOnceAndWithoutItNothing) {
  AdsKit k;
  GameObject* full = nullptr;
  k.startRun([&] {
    full = &content::node("FullPage");
    full->addComponent<Image>();
    full->setActive(false);
  });
  SelfAds& house = *SelfAds::instance;
  house.InterstialImage = Ref<GameObject>(*full);
  k.ads->setReady(AdKind::Interstitial, false);

  AdsManager::instance->ShowInterstitialAd();
  EXPECT_FALSE(full->activeSelf());  // nothing loaded: nothing shown
  EXPECT_FALSE(AdsManager::instance->IsInterstitialAdLoaded());

  house.InterstialSprite = houseAdvertSprite(std::make_shared<Texture>(4, 4));
  house.interstialLoaded = true;
  EXPECT_TRUE(AdsManager::instance->IsInterstitialAdLoaded());
  AdsManager::instance->ShowInterstitialAd();
  EXPECT_TRUE(full->activeSelf());
  EXPECT_FALSE(AdsManager::instance->adLoadingPopupInstance);  // no popup before the house advert
  EXPECT_FALSE(k.ads->isShowing());
}

TEST(AppOpenAdController, EveryPauseAndResumeSaysTheFlagAndOnlyAFreeResumeShowsTheAdvert) {
  AdsKit k;
  k.startRun();
  k.ads->setReady(AdKind::AppOpen, true);
  k.world.step();
  LogCapture log;
  k.world.engine().notifyPause(true);
  EXPECT_TRUE(log.contains("Ignore Now: False"));
  EXPECT_FALSE(k.ads->isShowing());
  AppOpenAdController::ignoreNow = true;
  k.world.engine().notifyPause(false);
  EXPECT_TRUE(log.contains("Ignore Now: True"));
  EXPECT_FALSE(k.ads->isShowing());
  AppOpenAdController::ignoreNow = false;
  k.world.engine().notifyPause(true);
  k.world.engine().notifyPause(false);
  EXPECT_EQ(log.count("Ignore Now: False"), 3);
  EXPECT_EQ(k.ads->showingKind(), AdKind::AppOpen);
  EXPECT_TRUE(k.overlay->cover());
}
