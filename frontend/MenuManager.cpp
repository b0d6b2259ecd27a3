/*
 * Drives the garage menu: its panels, the truck on show, the coin texts and the store's review
 * prompt. Button handlers start one of three routines that open, close or swap panels by playing
 * an animator state and waiting a fixed time; other screens start the same routines through
 * instance, which is set in onStart. Coins from a rewarded advert arrive by way of the payout
 * registered in onWake, are stored at once and then counted up in the three coin texts.
 */
#include "frontend/MenuManager.h"

#include <algorithm>
#include <memory>

#include "ads/AdsManager.h"
#include "ads/RewardPayouts.h"
#include "common/Coins.h"
#include "common/Keys.h"
#include "common/Objects.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rig/OrbitCamera.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/services/Services.h"
#include "engine/ui/Text.h"
#include "frontend/CoinText.h"
#include "frontend/Interstitial.h"
#include "frontend/SoundManager.h"

using namespace engine;

Ref<MenuManager> MenuManager::instance;

namespace {
void play(const Ref<Animator>& animator, const std::string& state) {
  if (animator) animator->play(state);
}
}  // namespace

void MenuManager::onWake() {
  // Ties the advert asked for in watchAdToMoreCoins to its coins; adCounter decides the next
  // offer's text.
  RewardPayouts::add(RewardKind::FreeCoins, *this,
                     [this](const RewardGrant& g) { GrantFreeCoinsByAd(g.amount, g.adCounter); });
  // The panels are switched off first; the main menu then comes in after 0.5 s and, for a player
  // without a stored nickname, the profile panel after 1.5 s.
  OffAllScreensPanels();
  UpdateCoinDisplay();
  if (!Settings::hasKey(keys::Nickname))
    startRoutine(ShowPanel(UserProfilePanel, profileAnimator, "UserProfileIn", 1.5f));
  startRoutine(ShowPanel(MainMenuPanel, mainMenuAnimtor, "MainMenuIn", 0.5f));
}

void MenuManager::onEnable() { playClip(ClipName::LandingScreenMusic); }

void MenuManager::onStart() {
  instance = Ref<MenuManager>(this);
  // Counts starts of this menu, not missions: the review is asked for on the second, third and
  // fifth.
  missionCount = Settings::getInt(keys::MissionCount, 0) + 1;
  Settings::setInt(keys::MissionCount, missionCount);
  if (missionCount == 2 || missionCount == 3 || missionCount == 5) {
    Log::info("In-App Review Called");
    startRoutine(ReqAndLoadIAR());
  }
  Application::setTargetFrameRate(500);
  UpdateCoinDisplay();
  showTruckOnShow();
}

void MenuManager::showTruckOnShow() {
  if (playerArr.empty()) {
    Log::warning("MenuManager: the garage has no trucks to show");
    return;
  }
  const int stored = Settings::getInt(keys::STruck, 0);
  const int last = static_cast<int>(playerArr.size()) - 1;
  // With five trucks a stored 7 becomes 4, the last index.
  const int i = std::clamp(stored, 0, last);
  if (i != stored)
    Log::warning("MenuManager: stored truck " + std::to_string(stored) + " is not in the garage; showing truck " +
                 std::to_string(i));
  GameObject* truck = playerArr[static_cast<std::size_t>(i)].get();
  if (!truck) return;
  truck->setActive(true);
  if (menuVCam) {
    menuVCam->follow = Ref<Transform>(truck->transform());
    menuVCam->lookAt = Ref<Transform>(truck->transform());
  }
  // Adds 5 to the downward speed and keeps the rest, so a truck at rest starts with (0, -5, 0).
  if (auto* body = truck->getComponent<Rigidbody>()) body->setVelocity(body->velocity() - 5.0f * Vec3(0, 1, 0));
}

// Panel transitions.

Routine MenuManager::ShowPanel(Ref<GameObject> panelName, Ref<Animator> panelAnimator, std::string animName,
                               float waitTime) {
  // The arguments are taken by value, as a routine still uses them after its wait, when the
  // caller's own may have gone.
  co_await Seconds(waitTime);
  setActive(panelName, true);
  // Follows the switching on, so the opening animation is seen from its start.
  play(panelAnimator, animName);
}

Routine MenuManager::CloseAfterShowPanel(Ref<GameObject> panelName, Ref<Animator> panelAnimator, std::string animName,
                                         float waitTime) {
  // Closing runs the other way round: the animation plays while the panel is still on, and
  // waitTime must be long enough for it or its end is cut off.
  play(panelAnimator, animName);
  co_await Seconds(waitTime);
  setActive(panelName, false);
}

Routine MenuManager::ShowPanelNHideOld(Ref<GameObject> oldPanelName, Ref<Animator> oldPanelAnimator,
                                       std::string oldAnimName, float oldWaitTime, Ref<GameObject> panelName,
                                       Ref<Animator> panelAnimator, std::string animName, float waitTime) {
  // Both waits add up: OpenMapSelection passes 0.4 and 0.01, so the map panel comes on about 0.41
  // s after the click.
  play(oldPanelAnimator, oldAnimName);
  co_await Seconds(oldWaitTime);
  setActive(oldPanelName, false);
  co_await Seconds(waitTime);
  setActive(panelName, true);
  play(panelAnimator, animName);
}

void MenuManager::swapFromMainMenu(Ref<GameObject> panel, Ref<Animator> animator, const char* state, float wait) {
  startRoutine(ShowPanelNHideOld(MainMenuPanel, mainMenuAnimtor, "MainMenuOut", 0.4f, std::move(panel),
                                 std::move(animator), state, wait));
}

void MenuManager::swapToMainMenu(Ref<GameObject> panel, Ref<Animator> animator, const char* state) {
  // Here state names the closing animation of panel, where the state given to swapFromMainMenu
  // opens it.
  startRoutine(ShowPanelNHideOld(std::move(panel), std::move(animator), state, 0.4f, MainMenuPanel, mainMenuAnimtor,
                                 "MainMenuIn", 0.01f));
}

// The main menu's buttons.

void MenuManager::OffAllScreensPanels() {
  for (const auto* panel : {&MainMenuPanel, &LoadingPanel, &UserProfilePanel, &SettingsPanel, &MapSelectionPanel,
                            &LevelSelectionPanel, &StorePanel, &DailyRewardPanel, &TruckSelectionPanel})
    setActive(*panel, false);
}

void MenuManager::OpenMapSelection() {
  Log::info("Play Clicked");
  playClip(ClipName::ClickBtnSound);
  swapFromMainMenu(MapSelectionPanel, mapSelAnimator, "MapSelectIn", 0.01f);
}

void MenuManager::OpenTruckSelection() {
  playClip(ClipName::ClickBtnSound);
  if (auto* orbit = MainCamera ? MainCamera->getComponent<OrbitCamera>() : nullptr) {
    orbit->zoomEnabled = true;
    orbit->lockPitch = false;
    orbit->lockYaw = false;
  }
  swapFromMainMenu(TruckSelectionPanel, truckSelAnimator, "TruckSelectionIn", 0.01f);
}

void MenuManager::CloseTruckSelection() {
  swapToMainMenu(TruckSelectionPanel, truckSelAnimator, "TruckSelectionOut");
  playClip(ClipName::CloseBtnSound);
  // Draws from 0 to 7, four even out of eight, so the chance is the same as with 9 elsewhere.
  interstitialDraw(7);
}

// The way back without an interstitial draw; otherwise it does the same as CloseTruckSelection.
void MenuManager::CloseTruckSelPanel() {
  playClip(ClipName::CloseBtnSound);
  swapToMainMenu(TruckSelectionPanel, truckSelAnimator, "TruckSelectionOut");
}

// Goes past the map, so the level screen takes whatever theme was stored last.
void MenuManager::OpenLevelSelection() { swapFromMainMenu(LevelSelectionPanel, levelSelAnimator, "LevelSelectIn", 0.5f); }

void MenuManager::OpenStore() {
  playClip(ClipName::ClickBtnSound);
  swapFromMainMenu(StorePanel, storeAnimator, "StoreIn", 0.01f);
}

void MenuManager::OpenReward() { swapFromMainMenu(StorePanel, storeAnimator, "StoreIn", 0.5f); }

void MenuManager::CloseStorePanel() {
  playClip(ClipName::CloseBtnSound);
  swapToMainMenu(StorePanel, storeAnimator, "StoreOut");
}

void MenuManager::MoreCoinsBtnListener() {
  playClip(ClipName::ClickBtnSound);
  // Switches the store on over whatever is open; nothing is closed or animated.
  setActive(StorePanel, true);
}

void MenuManager::OpenSettings() {
  playClip(ClipName::ClickBtnSound);
  startRoutine(ShowPanel(SettingsPanel, settingsAnimator, "SettingsIn", 0.2f));
  interstitialDraw(9);
}

void MenuManager::CloseSettingPanel() {
  playClip(ClipName::CloseBtnSound);
  startRoutine(CloseAfterShowPanel(SettingsPanel, settingsAnimator, "SettingsOut", 0.4f));
}

void MenuManager::OpenProfilePanel() {
  playClip(ClipName::ClickBtnSound);
  startRoutine(ShowPanel(UserProfilePanel, profileAnimator, "UserProfileIn", 0.2f));
  interstitialDraw(9);
}

void MenuManager::CloseProfilePanel() {
  playClip(ClipName::CloseBtnSound);
  // OpenProfilePanel does not hide the main menu, so this swap just replays the menu's entrance
  // once the profile is gone.
  startRoutine(ShowPanelNHideOld(UserProfilePanel, profileAnimator, "UserProfileOut", 0.4f, MainMenuPanel,
                                 mainMenuAnimtor, "MainMenuIn", 0.1f));
}

void MenuManager::_ExitPanel() {
  playClip(ClipName::CloseBtnSound);
  // The exit dialog uses the settings panel's state names on its own animator.
  startRoutine(ShowPanel(ExitPanel, exitPanel, "SettingsIn", 0.2f));
  interstitialDraw(7);
}

void MenuManager::NoExit() {
  playClip(ClipName::ClickBtnSound);
  startRoutine(CloseAfterShowPanel(ExitPanel, exitPanel, "SettingsOut", 0.2f));
}

void MenuManager::YesExit() {
  playClip(ClipName::ClickBtnSound);
  Application::quit();
}

void MenuManager::PlayTheGame() {
  playClip(ClipName::ClickBtnSound);
  SceneManager::loadSceneAsync(1);
}

void MenuManager::PrivacyPolicy() {
  if (termsOfServicesUrl.empty()) {
    Log::warning("MenuManager: no terms-of-service page is set");
    return;
  }
  Services::browser().open(termsOfServicesUrl);
}

void MenuManager::SetTrue(GameObject* object) {
  if (object) object->setActive(true);
}

void MenuManager::SetFalse(GameObject* object) {
  if (object) object->setActive(false);
}

// Coins.

void MenuManager::UpdateCoinDisplay() {
  const std::string text = balanceText(coinBalance());
  for (const auto* t : {&totalCoinsText, &totalCoinsTextGarage, &totalCoinsTextShop})
    if (*t) (*t)->text = text;
}

// Passed to countUp as well, so a counting figure and the advert's offer are written alike.
std::string MenuManager::FormatCoins(float value) { return counterText(value); }

Routine MenuManager::ShowCounterNumbers(float delayTime, float startFrom, float targetVal, float duration,
                                        Ref<Text> scoreText) {
  return countUp(delayTime, startFrom, targetVal, duration, std::move(scoreText), &MenuManager::FormatCoins);
}

void MenuManager::watchAdToMoreCoins() {
  playClip(ClipName::ClickBtnSound);
  // Without a loaded advert only the click is heard; otherwise the coins come later, through
  // GrantFreeCoinsByAd.
  if (AdsManager* ads = AdsManager::instance.get(); ads && ads->IsRewardedAdLoaded())
    ads->ShowRewardedAd(static_cast<int>(RewardKind::FreeCoins));
}

void MenuManager::GrantFreeCoinsByAd(int amount, int adCounter) {
  if (adCounter <= 2) {
    // Counts of 0, 1 and 2 give 1000, 2000 and 3000 before formatting; from 3 on the labels keep
    // their text.
    const std::string next = FormatCoins(static_cast<float>(adCounter * 1000 + 1000));
    if (watchAdCoinsAmount) watchAdCoinsAmount->text = "GET " + next + "  Diamonds";
    if (watchAdCoinsAmountShop) watchAdCoinsAmountShop->text = "GET " + next + " Diamonds";
  }
  // Read before addCoins, as the count starts from it: 500 plus 1000 runs from 500 to 1500 in 1.5
  // s after a wait of 0.5 s.
  const int old = coinBalance();
  // Stored at once, so leaving the garage during the count loses nothing.
  const int now = addCoins(amount);
  for (const auto* t : {&totalCoinsText, &totalCoinsTextGarage, &totalCoinsTextShop})
    startRoutine(ShowCounterNumbers(0.5f, static_cast<float>(old), static_cast<float>(now), 1.5f, *t));
}

// The store's review flow: ask for a ticket, launch the prompt with it; the outcome is the store's.
Routine MenuManager::ReqAndLoadIAR() {
  struct Flow {
    // requested is separate from ticket because an answer without a ticket must end the wait too.
    bool requested = false, launched = false;
    std::optional<ReviewTicket> ticket;
  };
  // Shared with the callbacks, which may come after this routine has ended with its scene.
  auto flow = std::make_shared<Flow>();
  Services::storeReview().requestReview([flow](std::optional<ReviewTicket> t) {
    flow->ticket = t;
    flow->requested = true;
  });
  // Named waits: g++ 12 destroys a co_await operand's temporaries twice, and these hold the flow.
  Until requested([flow] { return flow->requested; });
  co_await requested;
  if (!flow->ticket) co_return;
  _playReviewInfo = flow->ticket;
  Services::storeReview().launchReview(*_playReviewInfo, [flow] { flow->launched = true; });
  Until launched([flow] { return flow->launched; });
  co_await launched;
  // The ticket is held until launchReview has called back, then dropped.
  _playReviewInfo.reset();
}
