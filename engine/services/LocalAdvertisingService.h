#pragma once
// The advertising stand-in: each kind fills a set time after start-up (and after each show), and a
// shown advert is a full-screen state that the UI draws until close() is called. Every call is logged.
#include <array>
#include <functional>
#include <optional>

#include "engine/services/AdvertisingService.h"

namespace engine {

class LocalAdvertisingService final : public AdvertisingService {
 public:
  // Seconds of real time; defaults to the engine's realtimeSinceStartup (0 without an engine).
  using TimeSource = std::function<double()>;

  explicit LocalAdvertisingService(AdsMode mode = AdsMode::Local, TimeSource now = {});

  void initialize() override;
  bool mayShowAdverts() const override;
  bool isInterstitialReady() const override { return isReady(AdKind::Interstitial); }
  void showInterstitial(std::function<void()> onClosed = {}) override;
  bool isRewardedReady() const override { return isReady(AdKind::Rewarded); }
  void showRewarded(std::function<void(bool completed)> onClosed) override;
  void showAppOpen() override;

  AdsMode mode() const { return mode_; }
  bool isInitialized() const { return initialized_; }
  bool isReady(AdKind kind) const;
  // How long a kind takes to fill (at initialise and again after each show); negative is ignored.
  void setFillDelay(AdKind kind, double seconds);
  double fillDelay(AdKind kind) const { return slot(kind).delay; }
  // Tests: make a kind ready now, or empty until the next show or setReady(true).
  void setReady(AdKind kind, bool ready);

  // The advert on screen, if any.
  bool isShowing() const { return showing_.has_value(); }
  std::optional<AdKind> showingKind() const { return showing_; }
  // The close button; `completed` is false when a rewarded advert is cut short.
  void close(bool completed = true);

 private:
  struct Slot {
    double delay = 2.0;
    double readyAt = 0.0;
    bool forced = false;  // setReady(true)
    bool held = false;    // setReady(false)
  };
  Slot& slot(AdKind k) { return slots_[static_cast<int>(k)]; }
  const Slot& slot(AdKind k) const { return slots_[static_cast<int>(k)]; }
  double now() const;
  // Shows `kind` when it is ready; false (logged) otherwise.
  bool begin(AdKind kind);

  AdsMode mode_;
  TimeSource now_;
  bool initialized_ = false;
  std::array<Slot, 3> slots_{};
  std::optional<AdKind> showing_;
  std::function<void()> onInterstitialClosed_;
  std::function<void(bool)> onRewardedClosed_;
};

}  // namespace engine
