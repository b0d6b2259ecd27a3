#pragma once
// The game's door to the advertising service: interstitials and rewarded adverts with reward kinds.
#include "engine/core/Engine.h"

class AdsManager : public engine::Behaviour {
 public:
  static engine::Ref<AdsManager> instance;

  void onWake() override;

  bool IsInterstitialAdLoaded();
  void ShowInterstitialAd();
  bool IsRewardedAdLoaded();
  void ShowRewardedAd(int val);

  // Pays the reward of the rewarded advert last shown.
  void RewardedAdClosedEvent(bool completed);

 private:
  engine::Routine C_ShowInterstitialAd();
  int comesFrom = 0;
  int freeCoinsAdCounter = 1;
};
