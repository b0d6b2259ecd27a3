/*
 * Shows the calendar of the DailyRewards beside it and turns button presses into calls on it.
 * onStart makes one tile a day, UpdateUI runs CheckRewards and copies the result to tiles, buttons
 * and readyToClaim, and onFrame advances the calendar's clock and the countdown. A press on claim
 * goes to ClaimPrize, whose onClaimPrize event comes back to OnClaimPrize, where the coins are
 * added and the reward panel opens. The calendar must be found in onWake, as onEnable subscribes
 * to it.
 */
#include "frontend/DailyRewardsInterface.h"

#include <algorithm>

#include "common/Coins.h"
#include "common/Objects.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frontend/DailyRewardUI.h"
#include "frontend/DailyRewards.h"
#include "frontend/MenuManager.h"
#include "frontend/SoundManager.h"

using namespace engine;

void DailyRewardsInterface::onWake() {
  // Hidden until OnInitialize knows whether there is a reason to open it.
  setActive(canvas, false);
  dailyRewards = Ref<DailyRewards>(getComponent<DailyRewards>());
}

void DailyRewardsInterface::onEnable() {
  if (DailyRewards* d = dailyRewards.get()) {
    // The listeners capture this, so the tokens are kept for onDisable to take them off again.
    claimToken_ = d->onClaimPrize.addListener([this](int day) { OnClaimPrize(day); });
    initToken_ = d->onInitialize.addListener([this](bool error, const std::string& m) { OnInitialize(error, m); });
  }
}

void DailyRewardsInterface::onDisable() {
  if (DailyRewards* d = dailyRewards.get()) {
    d->onClaimPrize.removeListener(claimToken_);
    d->onInitialize.removeListener(initToken_);
  }
}

void DailyRewardsInterface::onStart() {
  DailyRewards* d = dailyRewards.get();
  for (int day = 1; d && dailyRewardTemplate && dailyRewardsGroup && day <= static_cast<int>(d->rewards.size()); ++day) {
    GameObject* tile = instantiate(dailyRewardTemplate, &dailyRewardsGroup->transform());
    if (!tile) continue;
    tile->transform().setLocalScale({1.0f, 1.0f, 0.0f});
    auto* ui = tile->getComponent<DailyRewardUI>();
    if (!ui) continue;
    // Both must be set before Initialize, which writes them into the tile's texts and sprite.
    ui->day = day;
    ui->reward = d->GetReward(day);
    ui->Initialize();
    dailyRewardsUI.push_back(Ref<DailyRewardUI>(ui));
  }
  if (panelDebug) panelDebug->setActive(isDebug);
  if (buttonClose) buttonClose->gameObject().setActive(false);
  bindButtons();
  UpdateUI();
}

void DailyRewardsInterface::bindButtons() {
  auto on = [this](const Ref<Button>& b, std::function<void()> fn) {
    if (b) b->onClick.bind(*this, std::move(fn));
  };
  on(buttonClaim, [this] {
    playClip(ClipName::StartBtnSound);
    if (DailyRewards* d = dailyRewards.get()) d->ClaimPrize();
    readyToClaim = false;
    UpdateUI();
    // The panel is already open here: ClaimPrize has run OnClaimPrize by way of the event.
    if (RewardAnimator) RewardAnimator->play("RewardedIn");
  });
  on(buttonCloseReward, [this] {
    playClip(ClipName::ClickBtnSound);
    if (MenuManager* m = MenuManager::instance.get())
      m->startRoutine(m->CloseAfterShowPanel(panelReward, RewardAnimator, "RewardedOut", 0.5f));
    DailyRewards* d = dailyRewards.get();
    setActive(canvas, d && d->keepOpen);
  });
  auto close = [this] {
    playClip(ClipName::ClickBtnSound);
    setActive(canvas, false);
  };
  on(buttonClose, close);
  on(buttonCloseWindow, close);
  on(buttonAdvanceDay, [this] {
    // The offset moves in memory only and reaches Settings with the next claim.
    if (DailyRewards* d = dailyRewards.get()) d->debugTime += DateTime::ticksPerDay;
    UpdateUI();
  });
  on(buttonAdvanceHour, [this] {
    if (DailyRewards* d = dailyRewards.get()) d->debugTime += DateTime::ticksPerHour;
    UpdateUI();
  });
  on(buttonReset, [this] {
    if (DailyRewards* d = dailyRewards.get()) {
      d->Reset();
      d->debugTime = 0;
      // With the earliest date as last claim the time left is far below zero, so the next
      // countdown finds it due and calls UpdateUI, which offers day 1.
      d->lastRewardTime = DateTime::earliest();
    }
    readyToClaim = false;
  });
  on(buttonReloadScene, [] { SceneManager::loadScene(SceneManager::activeScene().buildIndex); });
}

void DailyRewardsInterface::UpdateUI() {
  DailyRewards* d = dailyRewards.get();
  if (!d) return;
  d->CheckRewards();
  bool available = false;
  for (const auto& ref : dailyRewardsUI) {
    DailyRewardUI* tile = ref.get();
    if (!tile) continue;
    using State = DailyRewardUI::DailyRewardState;
    // With lastReward 3 and availableReward 4, days 1 to 3 are claimed, 4 is on offer and 5
    // onwards wait. An availableReward of 0 matches no tile, since days begin at 1.
    if (tile->day == d->availableReward) {
      tile->state = State::UNCLAIMED_AVAILABLE;
      available = true;
    } else {
      tile->state = tile->day > d->lastReward ? State::UNCLAIMED_UNAVAILABLE : State::CLAIMED;
    }
    tile->Refresh();
  }
  if (buttonClaim) buttonClaim->gameObject().setActive(available);
  if (buttonClose) buttonClose->gameObject().setActive(!available);
  if (available) {
    SnapToReward();
    if (textTimeDue) textTimeDue->text = "You can claim your reward!";
  }
  // Keeps countdown from writing over the text while a reward waits, and lets it run again once
  // that is claimed.
  readyToClaim = available;
}

void DailyRewardsInterface::SnapToReward() {
  // Brings the layout up to date first, as the scroll position depends on the content's size.
  Canvas::forceUpdateCanvases();
  DailyRewards* d = dailyRewards.get();
  if (!d || dailyRewardsUI.empty() || !scrollRect) return;
  // lastReward counts from 1 and the tiles from 0, so it is the index of the day after the last
  // claim: 3 leads to day 4. After the final day the clamp holds it on the last tile.
  const int index = std::clamp(d->lastReward, 0, static_cast<int>(dailyRewardsUI.size()) - 1);
  DailyRewardUI* tile = dailyRewardsUI[static_cast<std::size_t>(index)].get();
  Transform* content = tile ? tile->transform().parent() : nullptr;
  if (!content || content->childCount() == 0) return;
  scrollRect->setVerticalNormalizedPosition(static_cast<float>(tile->transform().siblingIndex()) /
                                            static_cast<float>(content->childCount()));
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string&) {
  if (error) return;
  DailyRewards* d = dailyRewards.get();
  if (!d) return;
  const bool available = d->availableReward != 0;
  UpdateUI();
  if (d->keepOpen || available) setActive(canvas, true);
  SnapToReward();
  countdown();
}

void DailyRewardsInterface::onFrame() {
  DailyRewards* d = dailyRewards.get();
  // Unscaled, so the calendar's clock keeps its pace at any time scale; before InitializeTimer has
  // run, now holds no date worth advancing.
  if (d && d->isInitialized) d->now = d->now.addSeconds(Time::unscaledDeltaTime());
  countdown();
}

void DailyRewardsInterface::countdown() {
  DailyRewards* d = dailyRewards.get();
  if (!d || readyToClaim) return;
  const std::int64_t left = d->GetTimeDifference();
  if (left <= 0) {
    readyToClaim = true;
    UpdateUI();
    SnapToReward();
  } else if (textTimeDue) {
    textTimeDue->text = DailyRewards::comeBackText(left);
  }
}

void DailyRewardsInterface::OnClaimPrize(int day) {
  setActive(panelReward, true);
  DailyRewards* d = dailyRewards.get();
  const Reward r = d ? d->GetReward(day) : Reward{};
  if (imageReward) imageReward->sprite = r.sprite;
  // A reward without an amount is announced by its unit and leaves the balance as it is.
  if (r.reward < 1) {
    if (textReward) textReward->text = "You got " + r.unit + "!";
    Log::info("reward amount: " + r.unit);
    return;
  }
  if (textReward) textReward->text = "You got " + std::to_string(r.reward) + " " + r.unit + "!";
  Log::info("reward amount: " + std::to_string(r.reward));
  const int balance = addCoins(r.reward);
  if (MenuManager* m = MenuManager::instance.get(); m && m->totalCoinsText) m->totalCoinsText->text = std::to_string(balance);
}
