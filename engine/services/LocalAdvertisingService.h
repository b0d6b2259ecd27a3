#pragma once
// Our own advertising service. Each kind loads a short while after initialise and again after each
// advert of it has closed. A shown advert stays on screen until its close control is used; the
// overlay module (AdvertOverlay) draws it and calls update() at the start of every frame, which is
// when the completions of adverts closed in an earlier frame run. Every call is logged.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/services/AdvertisingService.h"

namespace engine {

class LocalAdvertisingService final : public AdvertisingService {
 public:
  // Seconds of real time; defaults to the engine's realtimeSinceStartup (0 without an engine).
  using TimeSource = std::function<double()>;

  // What is on screen: when it came up, when its close control is offered and when it has run
  // its length (a rewarded advert closed before then is cut short).
  struct Showing {
    AdKind kind;
    std::uint64_t id;
    double shownAt;
    double closableAt;
    double endsAt;
  };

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
  // How long a kind takes to load (after initialise and after each close); negative is ignored.
  void setFillDelay(AdKind kind, double seconds);
  double fillDelay(AdKind kind) const { return slot(kind).delay; }
  // Tests: make a kind ready now, or empty until the next close or setReady(true).
  void setReady(AdKind kind, bool ready);
  // How long a rewarded advert hides its close control and how long it runs.
  void setRewardedTiming(double closeAfterSeconds, double lengthSeconds);

  const std::optional<Showing>& showing() const { return showing_; }
  bool isShowing() const { return showing_.has_value(); }
  std::optional<AdKind> showingKind() const;
  // Seconds of real time until the close control is offered; 0 once it is (or nothing is up).
  double secondsUntilClosable() const;
  bool canClose() const { return showing_ && secondsUntilClosable() <= 0.0; }
  // Seconds until a rewarded advert has run its length; 0 once it has.
  double secondsUntilEnd() const;

  // The close control: takes the advert down now; its completion runs at the next frame's
  // update(). Refused (logged, false) when nothing is up or the countdown still runs.
  bool close();
  // Runs, once each, the completions of adverts closed before the current frame.
  void update();
  // Called after an advert goes up or comes down (the overlay redraws at once).
  void setChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

 private:
  struct Slot {
    double delay = 2.0;
    double readyAt = 0.0;
    bool forced = false;  // setReady(true)
    bool held = false;    // setReady(false)
  };
  struct Closed {
    std::uint64_t frame;
    std::function<void()> completion;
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
  double rewardedCloseAfter_ = 5.0;
  double rewardedLength_ = 15.0;
  std::optional<Showing> showing_;
  std::uint64_t lastId_ = 0;
  std::function<void()> onInterstitialClosed_;
  std::function<void(bool)> onRewardedClosed_;
  std::vector<Closed> closed_;
  std::function<void()> changed_;
};

}  // namespace engine
