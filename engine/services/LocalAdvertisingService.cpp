/*
 * Simulates adverts with timers instead of a network. Each kind has a slot that becomes ready
 * after its fill delay, counted from initialize() and again from each close. A show call uses up
 * the slot and fills showing_, of which there is one at a time; close() empties it and queues the
 * caller's completion, which update() runs in a later frame. changed_ is called after an advert
 * opens or closes.
 */
#include "engine/services/LocalAdvertisingService.h"

#include <algorithm>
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

namespace {
std::uint64_t currentFrame() { return Engine::hasCurrent() ? Engine::current().frameCount() : 0; }
bool validSeconds(double s) { return std::isfinite(s) && s >= 0.0; }
}  // namespace

LocalAdvertisingService::LocalAdvertisingService(AdsMode mode, TimeSource now)
    : mode_(mode), now_(std::move(now)) {}

double LocalAdvertisingService::now() const {
  if (now_) return now_();
  return Engine::hasCurrent() ? Engine::current().realtime() : 0.0;
}

void LocalAdvertisingService::initialize() {
  Log::info(fmt::format("Ads: initialize ({})", mode_ == AdsMode::Off ? "off" : "local"));
  // A second call must not restart the waits already running.
  if (initialized_) return;
  initialized_ = true;
  const double t = now();
  for (Slot& s : slots_) s.readyAt = t + s.delay;
}

bool LocalAdvertisingService::mayShowAdverts() const { return mode_ != AdsMode::Off; }

bool LocalAdvertisingService::isReady(AdKind kind) const {
  if (mode_ == AdsMode::Off || !initialized_) return false;
  const Slot& s = slot(kind);
  // A hold wins over the timer. A forced slot skips the timer, but not the mode or initialize().
  if (s.held) return false;
  return s.forced || now() >= s.readyAt;
}

void LocalAdvertisingService::setFillDelay(AdKind kind, double seconds) {
  if (!validSeconds(seconds)) {
    Log::warning(fmt::format("Ads: fill delay {} for {} ignored", seconds, adKindName(kind)));
    return;
  }
  Slot& s = slot(kind);
  // Shifts the running wait, so time already waited counts: with a delay of 10 begun at 100,
  // setting 4 moves readyAt from 110 to 104. While the kind is on screen readyAt is infinite and
  // stays so.
  if (initialized_) s.readyAt += seconds - s.delay;
  s.delay = seconds;
}

void LocalAdvertisingService::setReady(AdKind kind, bool ready) {
  Slot& s = slot(kind);
  // Forcing lasts for one show, as begin() clears it; a hold lasts until this is called with true.
  s.forced = ready;
  s.held = !ready;
}

void LocalAdvertisingService::setRewardedTiming(double closeAfterSeconds, double lengthSeconds) {
  if (!validSeconds(closeAfterSeconds) || !validSeconds(lengthSeconds)) {
    Log::warning(fmt::format("Ads: rewarded timing {} / {} ignored", closeAfterSeconds, lengthSeconds));
    return;
  }
  rewardedCloseAfter_ = closeAfterSeconds;
  // The advert cannot end before it may be closed: 10 and 5 are stored as 10 and 10. One already
  // on screen keeps its times.
  rewardedLength_ = std::max(lengthSeconds, closeAfterSeconds);
}

std::optional<AdKind> LocalAdvertisingService::showingKind() const {
  if (!showing_) return std::nullopt;
  return showing_->kind;
}

double LocalAdvertisingService::secondsUntilClosable() const {
  return showing_ ? std::max(0.0, showing_->closableAt - now()) : 0.0;
}

double LocalAdvertisingService::secondsUntilEnd() const {
  return showing_ ? std::max(0.0, showing_->endsAt - now()) : 0.0;
}

bool LocalAdvertisingService::begin(AdKind kind) {
  if (showing_) {
    Log::warning(fmt::format("Ads: show {} refused: {} advert already on screen", adKindName(kind),
                             adKindName(showing_->kind)));
    return false;
  }
  if (!isReady(kind)) {
    Log::info(fmt::format("Ads: show {}: none ready", adKindName(kind)));
    return false;
  }
  Log::info(fmt::format("Ads: show {}", adKindName(kind)));
  // The shown advert is used up; the next one loads once this one has closed.
  Slot& s = slot(kind);
  s.forced = false;
  // Keeps the timer from making this kind ready until close() sets a real time.
  s.readyAt = INFINITY;
  const double t = now();
  const bool rewarded = kind == AdKind::Rewarded;
  // Times are fixed here. A rewarded advert shown at 100 with timing 5 and 30 is closable at 105
  // and ends at 130; other kinds have both at 100.
  showing_ = Showing{kind, ++lastId_, t, t + (rewarded ? rewardedCloseAfter_ : 0.0), t + (rewarded ? rewardedLength_ : 0.0)};
  return true;
}

void LocalAdvertisingService::showInterstitial(std::function<void()> onClosed) {
  // A refused show drops the callback without calling it.
  if (!begin(AdKind::Interstitial)) return;
  onInterstitialClosed_ = std::move(onClosed);
  if (changed_) changed_();
}

void LocalAdvertisingService::showRewarded(std::function<void(bool)> onClosed) {
  if (!begin(AdKind::Rewarded)) return;
  // Stored before changed_ runs, so a listener that reacts to the advert finds it in place.
  onRewardedClosed_ = std::move(onClosed);
  if (changed_) changed_();
}

void LocalAdvertisingService::showAppOpen() {
  if (begin(AdKind::AppOpen) && changed_) changed_();
}

bool LocalAdvertisingService::close() {
  if (!showing_) {
    Log::warning("Ads: close with no advert on screen");
    return false;
  }
  if (!canClose()) {
    Log::warning(fmt::format("Ads: close refused: {:.1f} s of the countdown left", secondsUntilClosable()));
    return false;
  }
  const AdKind kind = showing_->kind;
  // Must be read before the reset, since secondsUntilEnd() is 0 with nothing showing and would
  // make a cut-short advert look completed.
  const bool completed = secondsUntilEnd() <= 0.0;
  showing_.reset();
  Slot& s = slot(kind);
  if (!s.forced) s.readyAt = now() + s.delay;
  Log::info(fmt::format("Ads: {} closed{}", adKindName(kind),
                        kind == AdKind::Rewarded ? (completed ? " (completed)" : " (cut short)") : ""));
  // Taken out now, so a completion that shows the next advert installs its own.
  std::function<void()> completion;
  if (kind == AdKind::Rewarded) {
    if (auto f = std::exchange(onRewardedClosed_, {})) completion = [f = std::move(f), completed] { f(completed); };
  } else if (kind == AdKind::Interstitial) {
    completion = std::exchange(onInterstitialClosed_, {});
  }
  // Queued rather than called, so the completion does not run inside close(). The frame number
  // marks when it was closed.
  if (completion) closed_.push_back({currentFrame(), std::move(completion)});
  if (changed_) changed_();
  return true;
}

void LocalAdvertisingService::update() {
  const std::uint64_t frame = currentFrame();
  std::vector<Closed> due;
  for (auto it = closed_.begin(); it != closed_.end();) {
    // Strictly earlier frames only: an advert closed in frame 120 has its completion run from
    // frame 121 on.
    if (it->frame < frame) {
      due.push_back(std::move(*it));
      it = closed_.erase(it);
    } else {
      ++it;
    }
  }
  // Run from a separate list, because a completion may show and close another advert, which adds
  // to closed_ and would upset the loop above.
  for (Closed& c : due) invokeGuarded("Ads", c.completion);
}

}  // namespace engine
