#pragma once
// The daily-reward window: the tiles of the calendar, the claim and close buttons, the countdown to the
// next day and the panel that shows a claimed reward. It sits beside the calendar on one object and
// opens itself when it starts, when there is something to claim (or always, with keepOpen).
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

class DailyRewards;
class DailyRewardUI;
namespace engine {
class Animator;
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

class DailyRewardsInterface : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> canvas;
  engine::Template dailyRewardTemplate;
  engine::Ref<engine::Animator> RewardAnimator;
  bool isDebug = false;
  engine::Ref<engine::GameObject> panelDebug;
  engine::Ref<engine::Button> buttonAdvanceDay, buttonAdvanceHour, buttonReset, buttonReloadScene;
  engine::Ref<engine::GameObject> panelReward;
  engine::Ref<engine::Text> textReward;
  engine::Ref<engine::Button> buttonCloseReward;
  engine::Ref<engine::Image> imageReward;
  engine::Ref<engine::Button> buttonClaim, buttonClose, buttonCloseWindow;
  engine::Ref<engine::Text> textTimeDue;
  engine::Ref<engine::GameObject> dailyRewardsGroup;
  engine::Ref<engine::ScrollRect> scrollRect;
  bool readyToClaim = false;
  std::vector<engine::Ref<DailyRewardUI>> dailyRewardsUI;

  void onWake() override;
  void onEnable() override;
  void onDisable() override;
  void onStart() override;
  void onFrame() override;

  void UpdateUI();
  void SnapToReward();
  void OnClaimPrize(int day);
  void OnInitialize(bool error, const std::string& message);

 private:
  void countdown();
  void bindButtons();

  engine::Ref<DailyRewards> dailyRewards;
  engine::ListenerToken claimToken_ = 0, initToken_ = 0;
};
