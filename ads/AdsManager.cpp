/*
 * Decides which full-screen advert is shown and gets rewarded adverts paid. An interstitial comes
 * from the advertising service when it has one ready, with an optional popup and wait first;
 * otherwise the house advert held by SelfAds is used. For a rewarded advert, ShowRewardedAd stores
 * the reward kind in comesFrom, and the close callback reads it back and hands a grant to
 * RewardPayouts, which knows the screen to pay.
 */
#include "ads/AdsManager.h"

#include <cmath>

#include <fmt/format.h>

#include "ads/AdLoadingPopupReferences.h"
#include "ads/RewardPayouts.h"
#include "ads/SelfAds.h"
#include "engine/core/Log.h"
#include "engine/services/AdvertisingService.h"
#include "engine/services/Services.h"

using namespace engine;

Ref<AdsManager> AdsManager::instance;

namespace {
bool networkReachable() { return Services::reachability().isReachable(); }
bool houseFullPageLoaded() { return SelfAds::instance && SelfAds::instance->interstialLoaded; }
}  // namespace

void AdsManager::onWake() {
  instance = Ref<AdsManager>(this);
  keepAcrossLoads(&transform().root().gameObject());
  Services::advertising().initialize();
}

bool AdsManager::IsInterstitialAdLoaded() {
  // Without a network the answer is no, even when a house advert has already been downloaded.
  if (!networkReachable()) return false;
  if (Services::advertising().isInterstitialReady()) return true;
  return houseFullPageLoaded();
}

void AdsManager::ShowInterstitialAd() { startRoutine(C_ShowInterstitialAd()); }

Routine AdsManager::C_ShowInterstitialAd() {
  if (Services::advertising().isInterstitialReady()) {
    if (showPopupBeforeAd) {
      showLoadingPopup();
      double wait = waitBeforeAdInSec;
      // NaN passes a plain "below 0" test and an infinite wait would never end, so both are caught
      // by isfinite; -2, for example, becomes 0.
      if (!std::isfinite(wait) || wait < 0.0) {
        Log::warning(fmt::format("AdsManager: waitBeforeAdInSec {} is not a wait; showing the advert at once", wait));
        wait = 0.0;
      }
      // Real time, so the popup also ends while the game is paused at time scale 0.
      co_await RealSeconds(wait);
      hideLoadingPopup();
    }
    Services::advertising().showInterstitial();
  } else if (houseFullPageLoaded()) {
    SelfAds::instance->ShowIntersitialAd();
  }
}

void AdsManager::showLoadingPopup() {
  if (!adLoadingPopup) {
    Log::warning("AdsManager: no loading popup is set");
    return;
  }
  GameObject* popup = instantiate(adLoadingPopup);
  if (!popup) return;
  // Kept, so a scene load that starts beside the advert does not take the popup away early.
  keepAcrossLoads(popup);
  // hideLoadingPopup finds the popup through this handle after the wait, and does nothing if it is
  // empty.
  adLoadingPopupInstance = Ref<GameObject>(popup);
  auto* refs = popup->getComponent<AdLoadingPopupReferences>();
  if (refs && refs->adPopup) refs->adPopup->setActive(true);
  else Log::warning("AdsManager: the loading popup has no adPopup");
}

void AdsManager::hideLoadingPopup() {
  GameObject* popup = adLoadingPopupInstance.get();
  if (!popup) return;
  if (auto* refs = popup->getComponent<AdLoadingPopupReferences>(); refs && refs->adPopup) refs->adPopup->setActive(false);
  destroy(popup);
  adLoadingPopupInstance.reset();
}

bool AdsManager::IsRewardedAdLoaded() { return networkReachable() && Services::advertising().isRewardedReady(); }

void AdsManager::ShowRewardedAd(int val) {
  auto& ads = Services::advertising();
  // Leaves before comesFrom changes, so a refused request does not alter the kind stored for an
  // earlier advert.
  if (!ads.isRewardedReady()) return;
  comesFrom = val;
  Ref<AdsManager> self(this);
  ads.showRewarded([self](bool completed) {
    if (self) self->RewardedAdClosedEvent(completed);
  });
}

// Every closed rewarded advert pays, through the screen that registered the kind; nothing is paid
// when that screen is gone.
void AdsManager::RewardedAdClosedEvent(bool /*completed*/) {
  // Kinds run from 1 to 6, so 0 or 7 stops here, before the cast to RewardKind.
  if (comesFrom < static_cast<int>(RewardKind::FreeCoins) || comesFrom > static_cast<int>(RewardKind::SkipLevel)) {
    Log::info("Rewarded advert closed for reward kind " + std::to_string(comesFrom) + ": nothing to pay");
    return;
  }
  const auto kind = static_cast<RewardKind>(comesFrom);
  // Free coins: 1000, 2000, 3000, then 2000 each time.
  const bool early = freeCoinsAdCounter <= 3;
  RewardGrant grant;
  // With the counter at 2 the grant is {2000, 2}, at 3 it is {3000, 3}, and from 4 on it stays
  // {2000, 1}.
  if (kind == RewardKind::FreeCoins) grant = early ? RewardGrant{freeCoinsAdCounter * 1000, freeCoinsAdCounter} : RewardGrant{2000, 1};
  if (!RewardPayouts::pay(kind, grant)) {
    Log::info("Rewarded advert closed for reward kind " + std::to_string(comesFrom) + ": no screen to pay it");
    return;
  }
  // Moves on only after a successful payout, so an advert that found no screen leaves the same
  // step for the next one.
  if (kind == RewardKind::FreeCoins && early) ++freeCoinsAdCounter;
}
