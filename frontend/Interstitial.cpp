/*
 * Turns a draw into an advert request when it is even: with highest 9, five of the ten numbers 0
 * to 9.
 */
#include "frontend/Interstitial.h"

#include "ads/AdsManager.h"
#include "engine/core/Random.h"

void interstitialDraw(int highest) { interstitialOnEven(engine::Random::range(0, highest + 1)); }

bool interstitialOnEven(int drawn) {
  AdsManager* ads = AdsManager::instance.get();
  if (drawn % 2 != 0 || !ads || !ads->IsInterstitialAdLoaded()) return false;
  ads->ShowInterstitialAd();
  return true;
}
