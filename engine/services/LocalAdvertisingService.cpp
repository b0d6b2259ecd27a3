#include "engine/services/LocalAdvertisingService.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Callback.h"

namespace engine {

const char* adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::AppOpen: return "app-open";
  }
  return "?";
}

std::optional<AdsMode> parseAdsMode(std::string_view text) {
  if (text == "local") return AdsMode::Local;
  if (text == "off") return AdsMode::Off;
  return std::nullopt;
}

LocalAdvertisingService::LocalAdvertisingService(AdsMode mode, TimeSource now)
    : mode_(mode), now_(std::move(now)) {}

double LocalAdvertisingService::now() const {
  if (now_) return now_();
  return Engine::hasCurrent() ? Engine::current().realtime() : 0.0;
}

void LocalAdvertisingService::initialize() {
  Log::info(fmt::format("Ads: initialize ({})", mode_ == AdsMode::Off ? "off" : "local"));
  if (initialized_) return;
  initialized_ = true;
  const double t = now();
  for (Slot& s : slots_) s.readyAt = t + s.delay;
}

bool LocalAdvertisingService::mayShowAdverts() const { return mode_ != AdsMode::Off; }

bool LocalAdvertisingService::isReady(AdKind kind) const {
  if (mode_ == AdsMode::Off || !initialized_) return false;
  const Slot& s = slot(kind);
  if (s.held) return false;
  return s.forced || now() >= s.readyAt;
}

void LocalAdvertisingService::setFillDelay(AdKind kind, double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) {
    Log::warning(fmt::format("Ads: fill delay {} for {} ignored", seconds, adKindName(kind)));
    return;
  }
  Slot& s = slot(kind);
  if (initialized_) s.readyAt += seconds - s.delay;
  s.delay = seconds;
}

void LocalAdvertisingService::setReady(AdKind kind, bool ready) {
  Slot& s = slot(kind);
  s.forced = ready;
  s.held = !ready;
}

bool LocalAdvertisingService::begin(AdKind kind) {
  if (showing_) {
    Log::warning(fmt::format("Ads: show {} refused: {} advert already on screen", adKindName(kind),
                             adKindName(*showing_)));
    return false;
  }
  if (!isReady(kind)) {
    Log::info(fmt::format("Ads: show {}: none ready", adKindName(kind)));
    return false;
  }
  Log::info(fmt::format("Ads: show {}", adKindName(kind)));
  // The shown advert is used up; the next one fills after the delay.
  Slot& s = slot(kind);
  s.forced = false;
  s.readyAt = now() + s.delay;
  showing_ = kind;
  return true;
}

void LocalAdvertisingService::showInterstitial(std::function<void()> onClosed) {
  if (begin(AdKind::Interstitial)) onInterstitialClosed_ = std::move(onClosed);
}

void LocalAdvertisingService::showRewarded(std::function<void(bool)> onClosed) {
  if (begin(AdKind::Rewarded)) onRewardedClosed_ = std::move(onClosed);
}

void LocalAdvertisingService::showAppOpen() { begin(AdKind::AppOpen); }

void LocalAdvertisingService::close(bool completed) {
  if (!showing_) {
    Log::warning("Ads: close with no advert on screen");
    return;
  }
  const AdKind kind = *showing_;
  showing_.reset();
  Log::info(fmt::format("Ads: {} closed{}", adKindName(kind),
                        kind == AdKind::Rewarded ? (completed ? " (completed)" : " (cut short)") : ""));
  // Taken out first, so a callback that shows the next advert installs its own.
  if (kind == AdKind::Rewarded) {
    invokeGuarded("Ads", std::exchange(onRewardedClosed_, {}), completed);
  } else if (kind == AdKind::Interstitial) {
    invokeGuarded("Ads", std::exchange(onInterstitialClosed_, {}));
  }
}

}  // namespace engine
