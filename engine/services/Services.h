#pragma once
// The device's services, one current implementation of each. Local stand-ins are installed until
// something else is set; tests swap in fakes and call reset() when done.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/AdvertisingService.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/Battery.h"
#include "engine/services/Browser.h"
#include "engine/services/DateTime.h"
#include "engine/services/Haptics.h"
#include "engine/services/NetworkReachability.h"
#include "engine/services/StoreReview.h"

namespace engine::Services {

AdvertisingService& advertising();
AnalyticsService& analytics();
StoreReview& storeReview();
Haptics& haptics();
Browser& browser();
NetworkReachability& reachability();
Battery& battery();

// Each takes ownership; a null pointer is logged and ignored.
void setAdvertising(std::unique_ptr<AdvertisingService> s);
void setAnalytics(std::unique_ptr<AnalyticsService> s);
void setStoreReview(std::unique_ptr<StoreReview> s);
void setHaptics(std::unique_ptr<Haptics> s);
void setBrowser(std::unique_ptr<Browser> s);
void setReachability(std::unique_ptr<NetworkReachability> s);
void setBattery(std::unique_ptr<Battery> s);

// The command line's "--ads local|off" and "--ads-host URL": installs a local advertising service
// in that mode (an unknown mode is logged and taken as local) and stores the house-advert host.
void configureAds(std::string_view mode, std::string_view host);
const std::string& adsHost();
void setAdsHost(std::string_view host);

// The game's page in the store, which the local review flow opens in the browser; empty opens nothing.
const std::string& storePage();
void setStorePage(std::string_view url);

// The local date and time the game goes by (the daily reward's clock): the device's, unless a test or a
// tool has set another clock.
DateTime now();
void setClock(std::function<DateTime()> clock);

// Back to the local stand-ins, an empty host and store page, and the device's clock.
void reset();

}  // namespace engine::Services
