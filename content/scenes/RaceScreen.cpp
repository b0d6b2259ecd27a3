/*
 * Builds the whole race canvas in code and hands its parts to the code that runs the race.
 * buildRaceScreen creates the canvas with a UIManager on it, then adds one panel after another and
 * stores references to them in that manager, while the helpers fill a parent with buttons, result
 * rows or driving controls. Parts that other objects wire up are returned in RaceScreen as plain
 * pointers into the canvas. Creation order matters, because what is made later lies over what was
 * made before it.
 */
#include "content/scenes/RaceScreen.h"

#include "content/adverts/HouseAdverts.h"
#include "content/build/UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "content/textures/SurfaceTextures.h"
#include "content/textures/UiIcons.h"
#include "engine/render/Textures.h"
#include "engine/ui/UIRect.h"
#include "race/DrivingControls.h"
#include "race/GameManager.h"
#include "race/SteerCameraTilt.h"
#include "race/UIManager.h"

using namespace engine;
using content::rgb;
namespace ui = content::ui;

namespace content::scenes {
namespace {
const Vec4 kGold = rgb(255, 200, 40);
// The fourth argument is the opacity, so kPanel, kCard and kDim let the race show through by
// different amounts.
const Vec4 kPanel = rgb(15, 20, 30, 0.82f);
const Vec4 kCard = rgb(28, 34, 48, 0.94f);  // the card results and menus sit on, over the dimmed race
const Vec4 kDim = rgb(10, 12, 18, 0.55f);
const Vec4 kGreen = rgb(40, 170, 70);
const Vec4 kRed = rgb(200, 50, 40);
const Vec4 kBlue = rgb(40, 110, 210);
const Vec4 kGrey = rgb(90, 90, 100);
const Vec4 kWhite = rgb(255, 255, 255);

using Forward = void (UIManager::*)();

// The click handler keeps a reference to the manager, so the manager has to live as long as the
// button; here both belong to the same canvas. Positions count from the parent's centre with y
// growing downwards, so {0, 280} is below the middle.
Button& forwardButton(const char* name, GameObject& parent, const char* caption, Vec2 pos, Vec4 color, UIManager& ui,
                      Forward f, Vec2 size = {300, 110}) {
  return ui::button(name, parent, caption, {0.5f, 0.5f}, pos, size, color, [&ui, f] { (ui.*f)(); }, &ui);
}

// Four result rows (time, coins, bonus, total) with their texts.
void resultRows(GameObject& panel, Ref<Text>& time, Ref<Text>& coins, Ref<Text>& bonus, Ref<Text>& total) {
  const char* names[] = {"Race Time", "Coins", "Bonus", "Total"};
  // Matched with names by index: another row needs an entry in both arrays and a higher loop
  // count.
  Ref<Text>* outs[] = {&time, &coins, &bonus, &total};
  for (int i = 0; i < 4; ++i) {
    // The rows land at -170, -85, 0 and 85, which keeps the total clear of the reward button at
    // 190 and the button row at 320.
    float y = -170.0f + 85.0f * i;
    ui::label(std::string(names[i]) + "Label", panel, names[i], 48, {0.5f, 0.5f}, {-180, y}, {420, 80},
              i == 3 ? kGold : Vec4(1.0f));
    *outs[i] = Ref<Text>(ui::label(std::string(names[i]) + "Value", panel, "0", 52, {0.5f, 0.5f}, {220, y}, {360, 80},
                                   i == 3 ? kGold : Vec4(1.0f)));
  }
}
// A control the driving controls read by its rect: an icon on a see-through back that takes presses.
UIRect& control(const char* name, GameObject& parent, const char* iconName, const char* caption, Vec2 anchor, Vec2 pos,
                Vec2 size, Vec4 color) {
  Image& back = ui::image(name, parent, anchor, pos, size, color);
  back.raycastTarget = true;
  back.sprite = icons::sprite(iconName);
  back.preserveAspect = true;
  // Hung from the icon's bottom edge and as wide as the control. The steering controls pass null
  // and get no caption.
  if (caption) ui::label(std::string(name) + "Label", back.gameObject(), caption, 40, {0.5f, 1.0f}, {0, 50}, {size.x, 50});
  return *back.gameObject().getComponent<UIRect>();
}

// Pedals on the right; on the left the steering buttons, or the wheel when the settings choose it.
void buildDrivingControls(GameObject& controls) {
  auto* drive = controls.addComponent<DrivingControls>();
  // Offsets run inwards from the bottom right corner: the gas pedal covers 60 to 250 from the edge
  // and the brake 290 to 460, leaving a gap of 40 between them.
  drive->gasPedal = Ref<UIRect>(control("GasPedal", controls, "ui/pedal", "GAS", {1.0f, 1.0f}, {-60, -90}, {190, 290}, kGreen));
  drive->brakePedal =
      Ref<UIRect>(control("BrakePedal", controls, "ui/pedal", "BRAKE", {1.0f, 1.0f}, {-290, -90}, {170, 230}, kRed));
  // Both steering buttons share this parent, so one switch shows or hides the pair.
  GameObject& buttons = ui::rect("SteeringButtons", controls, {0.5f, 0.5f}, {0, 0}, {0, 0});
  drive->steeringButtons = Ref<GameObject>(buttons);
  drive->steerLeft = Ref<UIRect>(control("SteerLeft", buttons, "ui/left", nullptr, {0.0f, 1.0f}, {60, -90}, {230, 230}, kWhite));
  drive->steerRight =
      Ref<UIRect>(control("SteerRight", buttons, "ui/right", nullptr, {0.0f, 1.0f}, {330, -90}, {230, 230}, kWhite));
  // The wheel uses the same corner as the buttons: it spans 60 to 440 from the left, they span 60
  // to 290 and 330 to 560. Only one of the two sets can be usable at a time.
  UIRect& wheel = control("SteeringWheel", controls, "ui/wheel", nullptr, {0.0f, 1.0f}, {60, -60}, {380, 380}, kWhite);
  drive->wheel = Ref<UIRect>(wheel);
  // A child of the wheel, so its position is relative to the wheel's centre, where it starts.
  Image& knob = ui::image("WheelKnob", wheel.gameObject(), {0.5f, 0.5f}, {0, 0}, {70, 70}, kGold);
  knob.sprite = icons::sprite("ui/disc");
  drive->wheelKnob = Ref<UIRect>(*knob.gameObject().getComponent<UIRect>());
  ui::overScene(ui::label("Keys", controls, "W / S or arrows: drive   A / D: steer   Space: handbrake", 30, {0.5f, 1.0f},
                          {0, -24}, {1200, 50}, rgb(255, 255, 255, 0.8f)),
                2.0f);
}
}  // namespace

RaceScreen buildRaceScreen(bool stuntMap) {
  RaceScreen out;
  GameObject& canvas = ui::canvas("RaceCanvas", 10);
  auto* uim = canvas.addComponent<UIManager>();
  out.ui = uim;

  // The race display.
  GameObject& play = ui::rect("GamePlayPanel", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
  play.setActive(false);
  uim->gamePlayPanel = Ref<GameObject>(play);
  ui::card("TimerBack", play, {0.5f, 0.0f}, {0, 20}, {360, 100}, kPanel);
  // Only the text shown until the first update: a stunt run begins at 90, a race at zero.
  uim->timerText = Ref<Text>(ui::label("TimerText", play, stuntMap ? "90" : "00 :0", 64, {0.5f, 0.0f}, {0, 20}, {360, 100}));
  Image& coin = ui::image("CoinIcon", play, {0.0f, 0.0f}, {40, 30}, {80, 80}, kWhite);
  coin.sprite = Sprite::create(Textures::load(textures::kCoin));
  coin.preserveAspect = true;
  // Returned as well as shown, because the coin count is written through GameManager, which gets
  // this pointer from buildRaceScene.
  out.coinsText = &ui::overScene(ui::label("CoinsText", play, "0", 60, {0.0f, 0.0f}, {130, 30}, {220, 80}, kGold));
  // The icon ends at 120 and the text begins at 130, so a longer number grows away from the icon.
  out.coinsText->alignment = TextAnchor::MiddleLeft;
  // On the stunt map raceNoText stays unset, so code that writes it has to allow for that.
  if (!stuntMap)
    uim->raceNoText = Ref<Text>(ui::overScene(ui::label("RaceNoText", play, "1", 44, {0.5f, 0.0f}, {0, 125}, {300, 60})));
  ui::button("PauseBtn", play, "II", {1.0f, 0.0f}, {-30, 30}, {110, 110}, kGrey, [uim] { uim->Pause(); }, uim);
  ui::button("ResetBtn", play, "RESET", {1.0f, 0.0f}, {-160, 30}, {200, 110}, kBlue, [uim] { uim->ResetTruck(); }, uim);

  GameObject& controls = ui::rect("ControlsPanel", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
  controls.setActive(false);
  uim->controlsPanel = Ref<GameObject>(controls);
  buildDrivingControls(controls);
  controls.addComponent<SteerCameraTilt>();  // only while the driving controls are shown
  // Practically invisible at an opacity of 0.01, yet a full panel over the controls. It is made
  // after them and before the menus, so it lies over the pedals but under the pause and result
  // buttons.
  GameObject& blocker = ui::panel("ControlBlocker", canvas, rgb(0, 0, 0, 0.01f));
  uim->controlBlocker = Ref<GameObject>(blocker);

  // Left switched on here, whereas the race display and the controls start switched off.
  GameObject& ready = ui::rect("StartPointAnimPanel", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ui::overScene(ui::label("GetReady", ready, "GET READY", 110, {0.5f, 0.5f}, {0, -260}, {1200, 160}, kGold), 5.0f)
      .fontStyle = Font::Style::Bold;
  uim->startPointAnimPanel = Ref<GameObject>(ready);

  GameObject& pause = ui::panel("PausePanel", canvas, kDim);
  uim->pausePanel = Ref<GameObject>(pause);
  ui::card("PauseCard", pause, {0.5f, 0.5f}, {0, 0}, {760, 820}, kCard);
  ui::overScene(ui::label("PausedTitle", pause, "PAUSED", 120, {0.5f, 0.5f}, {0, -250}, {900, 160}), 4.0f);
  // Three buttons 120 high at steps of 150 leave gaps of 30; the last ends at 340, inside the
  // card's half height of 410.
  forwardButton("ResumeBtn", pause, "RESUME", {0, -20}, kGreen, *uim, &UIManager::Resume, {420, 120});
  forwardButton("RestartBtn", pause, "RESTART", {0, 130}, kBlue, *uim, &UIManager::Restart, {420, 120});
  forwardButton("HomeBtn", pause, "HOME", {0, 280}, kGrey, *uim, &UIManager::Home, {420, 120});

  // Just a title, with no dimming or buttons; the results have their own panel below.
  GameObject& victory = ui::rect("VictoryPanel", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
  victory.setActive(false);
  ui::overScene(ui::label("VictoryTitle", victory, "VICTORY!", 170, {0.5f, 0.5f}, {0, -80}, {1400, 240}, kGold), 7.0f)
      .fontStyle = Font::Style::Bold;
  uim->victoryPanel = Ref<GameObject>(victory);
  GameObject& defeat = ui::rect("DefeatPanel", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
  defeat.setActive(false);
  ui::overScene(ui::label("DefeatTitle", defeat, "DEFEAT", 170, {0.5f, 0.5f}, {0, -80}, {1400, 240}, kRed), 7.0f)
      .fontStyle = Font::Style::Bold;
  uim->defeatPanel = Ref<GameObject>(defeat);

  GameObject& complete = ui::panel("CompletePanel", canvas, kDim);
  uim->completePanel = Ref<GameObject>(complete);
  ui::card("CompleteCard", complete, {0.5f, 0.5f}, {0, -10}, {1160, 900}, kCard);
  ui::overScene(ui::label("CompleteTitle", complete, "RACE COMPLETE", 100, {0.5f, 0.5f}, {0, -350}, {1400, 140}, kGold), 4.0f)
      .fontStyle = Font::Style::Bold;
  // The manager's own fields are passed by reference, so resultRows binds them directly.
  resultRows(complete, uim->RaceTimeWinText, uim->ColCoinWinText, uim->RaceBonusWinText, uim->TotalWinText);
  forwardButton("NextBtn", complete, "NEXT", {330, 320}, kGreen, *uim, &UIManager::NextReceStart);
  // A won race restarts through WinRestart, whereas the pause and fail panels use Restart; the two
  // are not interchangeable here.
  forwardButton("RestartBtn", complete, "RESTART", {0, 320}, kBlue, *uim, &UIManager::WinRestart);
  forwardButton("HomeBtn", complete, "HOME", {-330, 320}, kGrey, *uim, &UIManager::Home);
  // The amount in the caption is plain text. Changing it does not change what DoubleRewardCall
  // does, so keep the two in step.
  forwardButton("DoubleRewardBtn", complete, "x2 +2500", {0, 190}, kGold, *uim, &UIManager::DoubleRewardCall,
                {420, 100});

  GameObject& fail = ui::panel("FailPanel", canvas, kDim);
  uim->failPanel = Ref<GameObject>(fail);
  ui::card("FailCard", fail, {0.5f, 0.5f}, {0, -10}, {1160, 900}, kCard);
  ui::overScene(ui::label("FailTitle", fail, "RACE LOST", 100, {0.5f, 0.5f}, {0, -350}, {1400, 140}, kRed), 4.0f)
      .fontStyle = Font::Style::Bold;
  resultRows(fail, uim->RaceTimeLoseText, uim->ColCoinLoseText, uim->RaceBonusLoseText, uim->TotalLoseText);
  forwardButton("RestartBtn", fail, "RESTART", {0, 320}, kBlue, *uim, &UIManager::Restart);
  forwardButton("SkipBtn", fail, "SKIP LEVEL", {330, 320}, kGreen, *uim, &UIManager::SkipLevel);
  forwardButton("HomeBtn", fail, "HOME", {-330, 320}, kGrey, *uim, &UIManager::Home);

  if (stuntMap) {
    // Only the title is made here. buildRaceScene adds the buttons, since they call the
    // GameManager, which it creates after this screen. In a normal race the pointer stays null,
    // and the caller tests for that.
    GameObject& timeout = ui::panel("StuntTimeOutPanel", canvas, kPanel);
    ui::label("TimeOutTitle", timeout, "TIME UP!", 120, {0.5f, 0.5f}, {0, -200}, {1200, 160}, kRed);
    out.stuntTimeOutPanel = &timeout;
  }

  // The intro's cover and its skip button sit above the race display.
  GameObject& fade = ui::rect("FadeImage", canvas, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* fadeImg = fade.addComponent<Image>();
  // Starts fully opaque, so the scene is covered until the intro fades it out.
  fadeImg->color = {0.02f, 0.02f, 0.03f, 1.0f};
  // The cover must not take presses, even while it is opaque.
  fadeImg->raycastTarget = false;
  out.fadeImage = fadeImg;
  // Made without a handler: the button is passed on through RaceScene to each level's
  // StartCutsceneManager. Being created after the cover keeps it visible over the black.
  out.skipButton = &ui::button("SkipIntroBtn", canvas, "SKIP >>", {1.0f, 1.0f}, {-40, -40}, {280, 110}, kGrey, nullptr);

  // House adverts: a banner on the pause and result panels, the full-page advert over the race.
  buildHouseAdverts(canvas, {{&pause}, {&complete}, {&fail}});

  // Made last and fully opaque, so it hides everything else on the canvas, adverts included.
  GameObject& loading = ui::panel("LoadingPanel", canvas, rgb(10, 12, 18, 1.0f));
  uim->LoadingPanel = Ref<GameObject>(loading);
  ui::label("LoadingTitle", loading, "LOADING", 90, {0.5f, 0.5f}, {0, -120}, {900, 130});
  uim->loaderImage = Ref<Image>(ui::bar("LoaderImage", loading, {0.5f, 0.5f}, {0, 60}, {1100, 60}, kGold));
  uim->loaderText = Ref<Text>(ui::label("LoaderText", loading, "0 %", 56, {0.5f, 0.5f}, {0, 150}, {400, 80}));
  return out;
}

}  // namespace content::scenes
