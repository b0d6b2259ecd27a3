/*
 * Fills a tile's texts and sprite from the day and reward its owner has set, and tints the
 * background by state on each Refresh.
 */
#include "frontend/DailyRewardUI.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

void DailyRewardUI::onWake() {
  if (imageReward) colorUnclaimed = imageReward->color;
}

void DailyRewardUI::Initialize() {
  if (textDay) textDay->text = "Day " + std::to_string(day);
  if (textReward) {
    if (reward.reward < 1) textReward->text = reward.unit;
    else textReward->text = std::to_string(reward.reward) + (showRewardName ? " " + reward.unit : std::string());
  }
  if (imageReward) imageReward->sprite = reward.sprite;
}

// Claimed days and the day on offer share colorClaim.
void DailyRewardUI::Refresh() {
  if (imageRewardBackground)
    imageRewardBackground->color = state == DailyRewardState::UNCLAIMED_UNAVAILABLE ? colorUnclaimed : colorClaim;
}
