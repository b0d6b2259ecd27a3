/*
 * Fetches the list of house adverts, downloads two images of its first game and puts them on the
 * scene's objects. requestAdsBanner is the way in: it shows a banner already loaded or starts
 * requestAsync, which reads the list into player, then loads the banner and after it the full-page
 * image. The flags bannerLoaded and interstialLoaded tell the showing methods, and AdsManager,
 * which image is there. Clicks build a store link from the same list entry. The first instance to
 * wake survives scene loads, so images and list carry over while the scene objects change.
 */
#include "ads/SelfAds.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/Keys.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/render/Texture.h"
#include "engine/services/Http.h"
#include "engine/services/ImageDownload.h"
#include "engine/services/Services.h"
#include "engine/services/Url.h"
#include "engine/ui/Button.h"

using namespace engine;

Ref<SelfAds> SelfAds::instance;

Sprite houseAdvertSprite(std::shared_ptr<Texture> texture) {
  // The size is read before the move below empties the pointer; a null texture gives a sprite of
  // size 0 by 0.
  const Vec2 size = texture ? Vec2(static_cast<float>(texture->width()), static_cast<float>(texture->height())) : Vec2(0.0f);
  return Sprite::create(std::move(texture), Vec2(0.0f), size, Vec2(0.0f), 0.01f);
}

namespace {
// The server address of this run: --ads-host, else the stored setting.
std::string serverAddress() {
  // The command line wins over the stored setting. Trailing slashes are cut because kListPath
  // begins with one.
  std::string host = Services::adsHost();
  if (host.empty()) host = Settings::getString(keys::SelfAdsHost, "");
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}

// A component of an object that may be gone.
template <class T>
T* componentOf(const Ref<GameObject>& o) {
  return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

void SelfAds::onWake() {
  const std::string host = serverAddress();
  // An empty url stands for "no server": listAddress and requestAsync both test for it, so the
  // path is never joined to an empty host.
  url = host.empty() ? std::string() : host + kListPath;
  isBannerLoadingStarted = false;
  onlineStores = store::googleplay;
  if (instance) return;  // a later one ends with its scene, unused
  instance = Ref<SelfAds>(this);
  bannerLoaded = false;
  interstialLoaded = false;
  keepAcrossLoads(&transform().root().gameObject());
}

std::string SelfAds::getStoreID() const {
  switch (onlineStores) {
    case store::googleplay: return "play-store";
  }
  return "play-store";
}

// kListPath ends in a slash, so a game id of 7 adds "7/play-store" to the url.
std::string SelfAds::listAddress() const { return url.empty() ? std::string() : url + currentgameID + "/" + getStoreID(); }

Routine SelfAds::requestAsync() {
  if (!Services::reachability().isReachable()) co_return;
  Log::info("net check");
  // Once a list has been read, even an empty one, later calls end here. A failed request or an
  // unreadable answer leaves all three unset, so the next requestAdsBanner asks again.
  if (bannerLoaded || player || isBannerLoadingStarted) co_return;
  if (url.empty()) {
    if (!saidNoAddress_) Log::info("SelfAds: no server address is set, so there are no house adverts");
    saidNoAddress_ = true;
    co_return;
  }
  // Blocks this frame, as the list must be read before anything else runs; the bounds keep a slow
  // or endless answer from holding it past the time-out.
  HttpOptions options;
  options.timeoutMs = kListTimeoutMs;
  options.maxBytes = kListMaxBytes;
  options.secureOnly = true;
  const HttpResponse answer = Http::get(listAddress(), options);
  if (!answer.ok()) co_return;
  std::optional<jsonparent> read = readSelfAdsList(answer.body);
  if (!read) co_return;
  // Stored before the first co_await, so a second request made during the downloads stops at the
  // check above.
  player = std::move(read);
  isBannerLoadingStarted = true;
  if (player->games.empty()) co_return;

  // A copy that lives in the routine's frame across both downloads. The empty check above keeps
  // index, which is 0, within the list.
  const games game = player->games[static_cast<std::size_t>(index)];
  std::shared_ptr<Texture> banner;
  Routine bannerDownload = GetRemoteTexture(isLandscapeOrientation ? game.logo_landscape : game.logo_potrait, banner);
  co_await bannerDownload;
  if (banner) {
    bannerSprite = houseAdvertSprite(banner);
    bannerLoaded = true;
    // Uses the banner objects held at this moment, so if the scene changed during the download,
    // the new scene's objects get the image.
    showBanner();
  }
  std::shared_ptr<Texture> feature;
  Routine featureDownload = GetRemoteTexture(isLandscapeOrientation ? game.feature_landscape : game.feature_potrait, feature);
  co_await featureDownload;
  if (feature) {
    InterstialSprite = houseAdvertSprite(feature);
    // Only marks the image as ready; showing it is left to ShowIntersitialAd or
    // requestAdsInterstial.
    interstialLoaded = true;
  }
}

// The address is taken by value because the routine outlives the call expression. The result is a
// reference, so the caller's variable must live until the routine ends; requestAsync keeps it in
// its own frame while it waits.
Routine SelfAds::GetRemoteTexture(std::string address, std::shared_ptr<Texture>& result) {
  result.reset();
  // A record without this image downloads nothing.
  if (address.empty()) co_return;
  ImageDownload download = ImageDownload::start(address);
  while (!download.isDone()) co_await RealSeconds(kPollSeconds);
  // On failure the result stays null from the reset above, which is what the caller tests.
  if (download.succeeded()) result = download.texture();
}

// ---- showing --------------------------------------------------------------------------------------

void SelfAds::requestAdsBanner() {
  if (bannerLoaded) {
    showBanner();
    return;
  }
  // Keeps the banner objects off until there is an image to put on them.
  hideBanner();
  startRoutine(requestAsync());
}

void SelfAds::showBanner() {
  for (const Ref<GameObject>& b : bannerImage) {
    if (!b) continue;
    if (Image* image = b->getComponent<Image>()) image->sprite = bannerSprite;
    b->setActive(true);
    if (Button* button = b->getComponent<Button>()) attachOnce(*button, &SelfAds::bannerClick);
  }
}

void SelfAds::hideBanner() {
  for (const Ref<GameObject>& b : bannerImage)
    if (b) b->setActive(false);
}

void SelfAds::ShowIntersitialAd() {
  if (!interstialLoaded || !InterstialImage) return;
  if (Image* image = InterstialImage->getComponent<Image>()) image->sprite = InterstialSprite;
  if (Button* button = InterstialImage->getComponent<Button>()) attachOnce(*button, &SelfAds::interstialClick);
  if (exitPanelInterstitialAd) {
    // Here the exit panel's advert is its child FullPageAdExit; requestAdsInterstial instead looks
    // for the button and image on the panel object itself.
    if (Transform* child = exitPanelInterstitialAd->transform().find("FullPageAdExit")) {
      if (Button* button = child->gameObject().getComponent<Button>()) attachOnce(*button, &SelfAds::interstialClick);
      if (Image* image = child->gameObject().getComponent<Image>()) image->sprite = InterstialSprite;
    } else {
      Log::warning("SelfAds: the exit panel has no FullPageAdExit");
    }
  }
  InterstialImage->setActive(true);
}

void SelfAds::requestAdsInterstial() {
  if (!interstialLoaded || !InterstialImage) return;
  InterstialImage->setActive(true);
  if (Image* image = InterstialImage->getComponent<Image>()) image->sprite = InterstialSprite;
  if (Button* button = InterstialImage->getComponent<Button>()) attachOnce(*button, &SelfAds::interstialClick);
  if (Button* button = componentOf<Button>(exitPanelInterstitialAd)) attachOnce(*button, &SelfAds::interstialClick);
  if (Image* image = componentOf<Image>(exitPanelInterstitialAd)) image->sprite = InterstialSprite;
}

void SelfAds::attachOnce(Button& button, void (SelfAds::*handler)()) {
  // Buttons go with their scenes while this component stays, so dead handles are dropped first to
  // keep the list from growing.
  std::erase_if(attached_, [](const Ref<Button>& b) { return !b; });
  // The match is by button alone, so a button keeps the first handler attached to it. Without this
  // check each showing would bind again, and one click would open the store several times.
  if (std::any_of(attached_.begin(), attached_.end(), [&](const Ref<Button>& b) { return b.get() == &button; })) return;
  attached_.emplace_back(&button);
  button.onClick.bind(*this, [this, handler] { (this->*handler)(); });
}

// ---- clicks ---------------------------------------------------------------------------------------

void SelfAds::openStoreLink(const char* kind) {
  if (!player || player->games.empty()) return;
  // The kind carries its own slashes: "/banner/" gives the game's google_link followed by
  // "/banner/play-store".
  const std::string link = player->games[static_cast<std::size_t>(index)].google_link + kind + getStoreID();
  const auto parts = parseUrl(link);
  // The link comes from the server: only a secure page is opened.
  if (!parts || !isSecureOrLoopback(*parts, true)) {
    Log::warning(fmt::format("SelfAds: store link '{}' skipped: only https pages are opened", link));
    return;
  }
  Services::browser().open(link);
}

void SelfAds::bannerClick() { openStoreLink("/banner/"); }

void SelfAds::interstialClick() {
  openStoreLink("/feature/");
  // Both objects are closed even when openStoreLink skipped the link, so the click still gets the
  // player out of the advert.
  if (InterstialImage) InterstialImage->setActive(false);
  if (exitPanelInterstitialAd) exitPanelInterstitialAd->setActive(false);
}
