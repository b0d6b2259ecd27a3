#pragma once
// The game's door to the advertising service: interstitials (with a loading popup before them, and
// the house full-page advert when the service has none) and rewarded adverts that pay a reward kind.
#include "engine/core/Engine.h"

class AdsManager : public engine::Behaviour {
 public:
  static engine::Ref<AdsManager> instance;

  // Scene values.
  bool showPopupBeforeAd = false;
  float waitBeforeAdInSec = 0.0f;  // seconds of real time
  engine::Template adLoadingPopup;  // its root carries AdLoadingPopupReferences

  // The loading popup while it is up.
  engine::Ref<engine::GameObject> adLoadingPopupInstance;

  void onWake() override;

  bool IsInterstitialAdLoaded();
  void ShowInterstitialAd();
  bool IsRewardedAdLoaded();
  void ShowRewardedAd(int val);

 private:
  engine::Routine C_ShowInterstitialAd();
  // Pays the reward of the rewarded advert last shown.
  void RewardedAdClosedEvent(bool completed);
  void showLoadingPopup();
  void hideLoadingPopup();

  int comesFrom = 0;
  int freeCoinsAdCounter = 1;
};
