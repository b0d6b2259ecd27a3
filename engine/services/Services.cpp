/*
 * Keeps one registry of owned service objects and hands out references to them. A getter fills an
 * empty slot with a default implementation before returning it, a setter replaces what the slot
 * holds, and reset() empties the slots so that the next getter call builds a default again.
 * Replacing or resetting destroys the old object, so a reference from an earlier getter call must
 * not be used afterwards. No lock guards the slots, so callers must keep to one thread.
 */
#include "engine/services/Services.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/services/LocalAdvertisingService.h"

namespace engine {
namespace {

// The locator is the one place that holds the process's services.
struct Registry {
  std::unique_ptr<AdvertisingService> advertising;
  std::unique_ptr<AnalyticsService> analytics;
  std::unique_ptr<StoreReview> storeReview;
  std::unique_ptr<Haptics> haptics;
  std::unique_ptr<Browser> browser;
  std::unique_ptr<NetworkReachability> reachability;
  std::unique_ptr<Battery> battery;
  std::string adsHost;
  std::string storePage;
  // Empty stands for the device's clock; now() tests this on each call.
  std::function<DateTime()> clock;
};

// A function-local static is built on the first call, so static initialisers in other sources can
// use it whatever their order.
Registry& registry() {
  static Registry r;
  return r;
}

// The stand-in is made on first use, so nothing is built for a service nobody asks for.
template <class Interface, class Local>
Interface& orLocal(std::unique_ptr<Interface>& slot) {
  if (!slot) slot = std::make_unique<Local>();
  return *slot;
}

template <class Interface>
void set(std::unique_ptr<Interface>& slot, std::unique_ptr<Interface> s, const char* what) {
  // Checked before the move, so that a null leaves the installed service and its state in place.
  if (!s) {
    Log::warning(fmt::format("Services: null {} ignored", what));
    return;
  }
  slot = std::move(s);
}

}  // namespace

AdvertisingService& Services::advertising() { return orLocal<AdvertisingService, LocalAdvertisingService>(registry().advertising); }
AnalyticsService& Services::analytics() { return orLocal<AnalyticsService, LocalAnalyticsService>(registry().analytics); }
StoreReview& Services::storeReview() { return orLocal<StoreReview, LocalStoreReview>(registry().storeReview); }
Haptics& Services::haptics() { return orLocal<Haptics, LocalHaptics>(registry().haptics); }
Browser& Services::browser() { return orLocal<Browser, LocalBrowser>(registry().browser); }
// The default asks the operating system, so a test that needs a fixed answer has to install its
// own.
NetworkReachability& Services::reachability() {
  return orLocal<NetworkReachability, SystemNetworkReachability>(registry().reachability);
}
Battery& Services::battery() { return orLocal<Battery, SystemBattery>(registry().battery); }

void Services::setAdvertising(std::unique_ptr<AdvertisingService> s) { set(registry().advertising, std::move(s), "advertising service"); }
void Services::setAnalytics(std::unique_ptr<AnalyticsService> s) { set(registry().analytics, std::move(s), "analytics service"); }
void Services::setStoreReview(std::unique_ptr<StoreReview> s) { set(registry().storeReview, std::move(s), "store review"); }
void Services::setHaptics(std::unique_ptr<Haptics> s) { set(registry().haptics, std::move(s), "haptics"); }
void Services::setBrowser(std::unique_ptr<Browser> s) { set(registry().browser, std::move(s), "browser"); }
void Services::setReachability(std::unique_ptr<NetworkReachability> s) { set(registry().reachability, std::move(s), "reachability"); }
void Services::setBattery(std::unique_ptr<Battery> s) { set(registry().battery, std::move(s), "battery"); }

void Services::configureAds(std::string_view mode, std::string_view host) {
  auto parsed = parseAdsMode(mode);
  if (!parsed) {
    Log::warning(fmt::format("Services: ads mode '{}' unknown; using local", mode));
    parsed = AdsMode::Local;
  }
  // The previous service is destroyed even when the mode is the same, and initialize() is left to
  // the caller.
  setAdvertising(std::make_unique<LocalAdvertisingService>(*parsed));
  setAdsHost(host);
}

// The reference follows later changes: copy the string to keep the old host past setAdsHost() or
// reset().
const std::string& Services::adsHost() { return registry().adsHost; }
void Services::setAdsHost(std::string_view host) { registry().adsHost = host; }

const std::string& Services::storePage() { return registry().storePage; }
void Services::setStorePage(std::string_view url) { registry().storePage = url; }

DateTime Services::now() { return registry().clock ? registry().clock() : DateTime::now(); }
void Services::setClock(std::function<DateTime()> clock) { registry().clock = std::move(clock); }

// Assigns member by member in declaration order, so the advertising service is destroyed first.
// The registry object itself stays, and references to its strings then read empty text.
void Services::reset() { registry() = Registry{}; }

}  // namespace engine
