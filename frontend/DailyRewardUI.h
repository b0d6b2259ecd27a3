#pragma once
// One day's tile in the daily-reward window: its day, its reward, and whether it is the day to claim,
// a later day or one already claimed.
#include "engine/core/Engine.h"
#include "frontend/DailyRewards.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class DailyRewardUI : public engine::Behaviour {
 public:
  enum class DailyRewardState { UNCLAIMED_AVAILABLE = 0, UNCLAIMED_UNAVAILABLE = 1, CLAIMED = 2 };

  bool showRewardName = true;
  engine::Ref<engine::Text> textDay, textReward;
  engine::Ref<engine::Image> imageRewardBackground, imageReward;
  engine::Vec4 colorClaim{1.0f};
  engine::Vec4 colorUnclaimed{1.0f};
  int day = 0;
  Reward reward;
  DailyRewardState state = DailyRewardState::UNCLAIMED_UNAVAILABLE;

  void onWake() override;
  void Initialize();
  void Refresh();
};
