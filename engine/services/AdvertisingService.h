#pragma once
// The advertising service the game asks for interstitial, rewarded and app-open adverts.
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

enum class AdKind { Interstitial, Rewarded, AppOpen };
const char* adKindName(AdKind kind);

class AdvertisingService {
 public:
  virtual ~AdvertisingService() = default;
  virtual void initialize() = 0;
  // False when adverts are switched off altogether.
  virtual bool mayShowAdverts() const = 0;
  virtual bool isInterstitialReady() const = 0;
  // onClosed runs once, on the main thread, when the advert goes away.
  virtual void showInterstitial(std::function<void()> onClosed = {}) = 0;
  virtual bool isRewardedReady() const = 0;
  // onClosed runs once, on the main thread, when the advert closes; the flag says whether it was
  // watched to its end. Nothing runs when no rewarded advert was ready.
  virtual void showRewarded(std::function<void(bool completed)> onClosed) = 0;
  virtual void showAppOpen() = 0;
};

// How adverts are served in this run ("--ads local|off").
enum class AdsMode { Local, Off };
std::optional<AdsMode> parseAdsMode(std::string_view text);

}  // namespace engine
