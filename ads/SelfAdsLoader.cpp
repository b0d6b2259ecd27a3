/*
 * Gives the scene's advert objects to SelfAds, setting the banner objects before requesting the
 * banner.
 */
#include "ads/SelfAdsLoader.h"

#include "ads/SelfAds.h"

void SelfAdsLoader::onStart() {
  SelfAds* ads = SelfAds::instance.get();
  if (!ads) return;
  ads->bannerImage = banner;
  ads->InterstialImage = fullscreen;
  ads->requestAdsBanner();
  ads->exitPanelInterstitialAd = exitPanel;
}
