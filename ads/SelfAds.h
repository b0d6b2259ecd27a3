#pragma once
// House adverts for the maker's other games: the list is fetched once per run from the maker's
// server, the first game's banner and full-page images are downloaded alongside the game, and the
// current scene's banner and full-page objects (handed over by its SelfAdsLoader) show them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/SelfAdsList.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace engine {
class Button;
class Texture;
}  // namespace engine

class SelfAds : public engine::Behaviour {
 public:
  enum class store : int { googleplay = 0 };
  using games = SelfAdsGame;
  using jsonparent = SelfAdsList;

  // The list's path on the maker's server, after its address.
  static constexpr const char* kListPath = "/admin_dashboard/admin/api/get_android_games/";
  static constexpr int kListTimeoutMs = 5000;
  // Bounds of our own: a list larger than this, or slower than the time-out, is not read.
  static constexpr std::size_t kListMaxBytes = 1u << 20;
  static constexpr double kPollSeconds = 0.066;

  store onlineStores = store::googleplay;
  std::string currentgameID;
  bool isLandscapeOrientation = true;
  engine::Sprite bannerSprite;
  engine::Sprite InterstialSprite;
  static engine::Ref<SelfAds> instance;
  bool bannerLoaded = false;
  bool interstialLoaded = false;
  bool isBannerLoadingStarted = false;

  // The current scene's advert objects, as its loader handed them over.
  std::vector<engine::Ref<engine::GameObject>> bannerImage;
  engine::Ref<engine::GameObject> InterstialImage;
  engine::Ref<engine::GameObject> exitPanelInterstitialAd;

  void onWake() override;

  // The list request and the two downloads; started by requestAdsBanner, waited for by nobody.
  engine::Routine requestAsync();
  // Downloads one image into `result` (null when the download failed or there is no address).
  engine::Routine GetRemoteTexture(std::string address, std::shared_ptr<engine::Texture>& result);
  std::string getStoreID() const;

  void requestAdsBanner();
  void ShowIntersitialAd();
  void requestAdsInterstial();
  void bannerClick();
  void interstialClick();

  // The list address this run asks: the maker's server, the path, the game and the store.
  std::string listAddress() const;
  // The list once one has been read.
  const std::optional<jsonparent>& list() const { return player; }

 private:
  void showBanner();
  void hideBanner();
  // Adds `handler` to the button's click event unless this component already did.
  void attachOnce(engine::Button& button, void (SelfAds::*handler)());
  void openStoreLink(const char* kind);

  std::string url;
  std::optional<jsonparent> player;
  int index = 0;
  std::vector<engine::Ref<engine::Button>> attached_;
  bool saidNoAddress_ = false;
};

// The sprite of a downloaded image: the whole texture, pivot at its lower-left corner, 0.01 pixels
// per unit.
engine::Sprite houseAdvertSprite(std::shared_ptr<engine::Texture> texture);
