#include "ads/AdsManager.h"

#include "ads/RewardPayouts.h"
#include "engine/core/Log.h"
#include "engine/services/AdvertisingService.h"
#include "engine/services/Services.h"

using namespace engine;

Ref<AdsManager> AdsManager::instance;

void AdsManager::onWake() {
  instance = Ref<AdsManager>(this);
  keepAcrossLoads(&transform().root().gameObject());
  Services::advertising().initialize();
}

bool AdsManager::IsInterstitialAdLoaded() { return Services::advertising().isInterstitialReady(); }

void AdsManager::ShowInterstitialAd() { startRoutine(C_ShowInterstitialAd()); }

Routine AdsManager::C_ShowInterstitialAd() {
  auto& ads = Services::advertising();
  if (ads.isInterstitialReady()) ads.showInterstitial();
  co_return;
}

bool AdsManager::IsRewardedAdLoaded() { return Services::advertising().isRewardedReady(); }

void AdsManager::ShowRewardedAd(int val) {
  auto& ads = Services::advertising();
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
  if (comesFrom < static_cast<int>(RewardKind::FreeCoins) || comesFrom > static_cast<int>(RewardKind::SkipLevel)) {
    Log::info("Rewarded advert closed for reward kind " + std::to_string(comesFrom) + ": nothing to pay");
    return;
  }
  const auto kind = static_cast<RewardKind>(comesFrom);
  // Free coins: 1000, 2000, 3000, then 2000 each time.
  const bool early = freeCoinsAdCounter <= 3;
  RewardGrant grant;
  if (kind == RewardKind::FreeCoins) grant = early ? RewardGrant{freeCoinsAdCounter * 1000, freeCoinsAdCounter} : RewardGrant{2000, 1};
  if (!RewardPayouts::pay(kind, grant)) {
    Log::info("Rewarded advert closed for reward kind " + std::to_string(comesFrom) + ": no screen to pay it");
    return;
  }
  if (kind == RewardKind::FreeCoins && early) ++freeCoinsAdCounter;
}
