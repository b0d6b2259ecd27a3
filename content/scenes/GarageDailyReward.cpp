// The garage's daily reward: a week of coin rewards in a window that opens by itself when a day can be
// claimed, with the tile of each day, the countdown, and the panel that shows what was won.
#include "content/scenes/Garage.h"
#include "content/textures/GaragePictures.h"
#include "content/textures/UiIcons.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "frontend/DailyRewardUI.h"
#include "frontend/DailyRewards.h"
#include "frontend/DailyRewardsInterface.h"
#include "frontend/MenuManager.h"
#include "frontend/ShowroomCameras.h"

using namespace engine;

namespace content::garage {
namespace {

constexpr Vec2 kTile{860, 70};
const int kWeek[] = {1000, 2000, 3000, 5000, 7500, 10000, 15000};

// One day's row: its day, its picture and its coins on a tile that turns gold once it is the day's.
Template dayTile() {
  return makeTemplate("DailyRewardTile", [](GameObject& root) {
    root.layer = 5;
    root.addComponent<UIRect>()->place({0.0f, 1.0f}, {0, 0}, kTile);
    auto* back = root.addComponent<Image>();
    back->sprite = icons::tile(rgb(95, 102, 120));
    auto* tile = root.addComponent<DailyRewardUI>();
    tile->imageRewardBackground = Ref<Image>(back);
    // Over the slate tile, a tint this strong shows gold.
    tile->colorClaim = {2.5f, 1.95f, 0.45f, 1.0f};
    Text& day = ui::label("Day", root, "Day 1", 40, {0.0f, 0.5f}, {30, 0}, {220, 60});
    day.alignment = TextAnchor::MiddleLeft;
    Image& picture = ui::image("Picture", root, {0.5f, 0.5f}, {-40, 0}, {64, 64}, Vec4(1.0f));
    picture.preserveAspect = true;
    Text& amount = ui::label("Amount", root, "", 40, {1.0f, 0.5f}, {-30, 0}, {380, 60});
    amount.alignment = TextAnchor::MiddleRight;
    tile->textDay = Ref<Text>(day);
    tile->imageReward = Ref<Image>(picture);
    tile->textReward = Ref<Text>(amount);
  });
}

Button& windowButton(const char* name, GameObject& parent, const char* caption, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 color) {
  return ui::button(name, parent, caption, anchor, pos, size, color, nullptr);
}

}  // namespace

void buildDailyReward(Garage& g) {
  MenuManager& m = *g.menu;
  GameObject& calendarObj = node("DailyRewards");
  auto* calendar = calendarObj.addComponent<DailyRewards>();
  auto* window = calendarObj.addComponent<DailyRewardsInterface>();
  // One calendar a garage visit, opening only when there is a day to claim.
  calendar->isSingleton = false;
  calendar->keepOpen = false;
  for (int d = 0; d < static_cast<int>(std::size(kWeek)); ++d)
    calendar->rewards.push_back({"Coins", kWeek[d], pictures::dayReward(d + 1)});

  Panel p = screenPanel("DailyRewardPanel", *g.canvas, "DailyRewardIn", "DailyRewardOut", kShade, {{0, -90}});
  m.DailyRewardPanel = Ref<GameObject>(*p.root);
  window->canvas = m.DailyRewardPanel;
  g.circlingCameraPanels->panels.push_back(m.DailyRewardPanel);
  GameObject& w = garage::window("DailyRewardWindow", *p.root, {1040, 960}, "DAILY REWARD");
  window->textTimeDue = Ref<Text>(ui::label("TimeDue", w, "", 38, {0.5f, 0.0f}, {0, 125}, {960, 56}, rgb(220, 220, 220)));

  // The week, a column of tiles in a scroll view.
  GameObject& view = ui::rect("Days", w, {0.5f, 0.0f}, {0, 190}, {kTile.x, 7 * kTile.y + 6 * 8});
  auto* scroll = view.addComponent<ScrollRect>();
  scroll->horizontal = false;
  GameObject& content = ui::rect("DaysContent", view, {0.5f, 0.0f}, {0, 0}, {kTile.x, 7 * kTile.y + 6 * 8});
  auto* column = content.addComponent<VerticalLayoutGroup>();
  column->spacing = 8.0f;
  column->childForceExpandHeight = false;
  scroll->content = Ref<UIRect>(content.getComponent<UIRect>());
  window->scrollRect = Ref<ScrollRect>(scroll);
  window->dailyRewardsGroup = Ref<GameObject>(content);
  window->dailyRewardTemplate = dayTile();

  window->buttonClaim = Ref<Button>(windowButton("buttonClaim", w, "CLAIM", {0.5f, 1.0f}, {0, -40}, {340, 110}, kGreen));
  window->buttonClose = Ref<Button>(windowButton("buttonClose", w, "CLOSE", {0.5f, 1.0f}, {0, -40}, {340, 110}, kGrey));
  window->buttonCloseWindow =
      Ref<Button>(iconButton("buttonCloseWindow", w, "ui/left", {1.0f, 0.0f}, {-24, 24}, {84, 84}, kGrey, nullptr, nullptr));

  // What a claim won, over the calendar.
  GameObject& won = ui::rect("RewardPanel", w, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* wonBack = won.addComponent<Image>();
  wonBack->color = rgb(10, 14, 22, 0.96f);
  auto* wonAnimator = &ui::panelAnimator(won, "RewardedIn", "RewardedOut", {{0, 120}});
  won.setActive(false);
  window->panelReward = Ref<GameObject>(won);
  window->RewardAnimator = Ref<Animator>(wonAnimator);
  Image& picture = ui::image("Picture", won, {0.5f, 0.5f}, {0, -150}, {300, 300}, Vec4(1.0f));
  picture.preserveAspect = true;
  window->imageReward = Ref<Image>(picture);
  window->textReward = Ref<Text>(ui::label("Won", won, "", 64, {0.5f, 0.5f}, {0, 90}, {960, 90}, kGold));
  window->buttonCloseReward = Ref<Button>(windowButton("buttonCloseReward", won, "COLLECT", {0.5f, 1.0f}, {0, -60}, {360, 110}, kGreen));

  // The developer's clock buttons, hidden unless the window is in debug mode.
  GameObject& debug = ui::rect("DebugPanel", w, {0.0f, 1.0f}, {20, -180}, {300, 260});
  window->panelDebug = Ref<GameObject>(debug);
  window->buttonAdvanceDay = Ref<Button>(windowButton("buttonAdvanceDay", debug, "+1 DAY", {0.0f, 0.0f}, {0, 0}, {140, 60}, kDark));
  window->buttonAdvanceHour = Ref<Button>(windowButton("buttonAdvanceHour", debug, "+1 H", {0.0f, 0.0f}, {150, 0}, {140, 60}, kDark));
  window->buttonReset = Ref<Button>(windowButton("buttonReset", debug, "RESET", {0.0f, 0.0f}, {0, 70}, {140, 60}, kDark));
  window->buttonReloadScene = Ref<Button>(windowButton("buttonReloadScene", debug, "RELOAD", {0.0f, 0.0f}, {150, 70}, {140, 60}, kDark));
}

}  // namespace content::garage
