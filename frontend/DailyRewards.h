#pragma once
// The daily-reward calendar: one day's reward a day, in order. The next day can be claimed from 24 h
// after the last claim until 48 h after it; a longer absence, or the end of the calendar, starts it
// again at day 1. Its clock is the game's date and time (Services::now), plus a developer offset.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/services/DateTime.h"
#include "engine/ui/Image.h"

// One day's reward: `reward` coins (none when below 1) and a name shown after the amount.
struct Reward {
  std::string unit;
  int reward = 0;
  engine::Sprite sprite;

  // "500 Coins", or the unit alone for a reward without an amount.
  std::string text() const;
};

class DailyRewards : public engine::Behaviour {
 public:
  static engine::Ref<DailyRewards> instance;

  bool isSingleton = true;
  engine::DateTime now;
  engine::Event<bool, std::string> onInitialize;
  bool isInitialized = false;

  std::vector<Reward> rewards;
  engine::DateTime lastRewardTime;
  int availableReward = 0;
  int lastReward = 0;
  bool keepOpen = true;
  engine::Event<int> onClaimPrize;
  std::int64_t debugTime = 0;  // ticks added to the clock in every comparison

  void onWake() override;
  void onStart() override { InitializeTimer(); }
  void onPause() override { CheckRewards(); }
  void onResume() override;

  void InitializeTimer();
  void CheckRewards();
  void ClaimPrize();
  // Day `day`'s reward; an empty one for a day the calendar does not have.
  Reward GetReward(int day) const;
  // Ticks left until the next day can be claimed.
  std::int64_t GetTimeDifference() const;
  void Reset();

  // The countdown text of a time left: "Come back in 05:04:03 for your next reward".
  static std::string comeBackText(std::int64_t ticksLeft);
};
