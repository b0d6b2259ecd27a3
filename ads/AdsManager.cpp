#include "ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/services/AdvertisingService.h"
#include "engine/services/Services.h"
#include "race/GameManager.h"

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

// Every closed rewarded advert pays; the payout goes through the asking screen's instance, and
// nothing is paid when that screen is gone.
void AdsManager::RewardedAdClosedEvent(bool /*completed*/) {
  GameManager* gm = GameManager::instance.get();
  switch (comesFrom) {
    case 2:
      if (gm) gm->GrantDoubleReward();
      break;
    case 3:
      if (gm) gm->GrantMoreStuntTime();
      break;
    case 6:
      if (gm) gm->SkipLevelReward();
      break;
    default:
      Log::info("Rewarded advert closed for reward kind " + std::to_string(comesFrom));
      break;
  }
}
