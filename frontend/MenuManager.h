/*
 * Declares the hub that other garage screens reach through a static reference. The truck screen
 * counts its trucks in the list held here, starts its panel changes here and has the coin texts
 * refreshed, and the profile screen asks it to close its panel. A transition combines a panel,
 * that panel's animator, an animation name and a wait in seconds. The transitions are coroutines,
 * which callers hand to startRoutine.
 */
#pragma once
// The garage's menu manager: its panels and their animated transitions, the main menu's buttons, the
// start sequence (visits, review prompt, coin display, the truck on show) and the free-coins offer.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/StoreReview.h"

namespace engine {
class Animator;
class Text;
class VirtualCamera;
}  // namespace engine

class MenuManager : public engine::Behaviour {
 public:
  // Users such as PlayerChoose fetch this with get() and test it for null at each use, so their
  // screens still work without a menu manager.
  static engine::Ref<MenuManager> instance;

  // The position in this list is the truck number used in the stored settings, so reordering
  // entries would change which truck a stored purchase or choice means.
  std::vector<engine::Ref<engine::GameObject>> playerArr;
  engine::Ref<engine::GameObject> MainCamera;
  engine::Ref<engine::GameObject> MainMenuPanel, LoadingPanel, UserProfilePanel, SettingsPanel, MapSelectionPanel,
      LevelSelectionPanel, StorePanel, DailyRewardPanel, TruckSelectionPanel, ExitPanel;
  // Here exitPanel is an animator, while ExitPanel above, differing only in the first letter's
  // case, is the panel object.
  engine::Ref<engine::Animator> mainMenuAnimtor, profileAnimator, exitPanel, settingsAnimator, mapSelAnimator,
      levelSelAnimator, truckSelAnimator, storeAnimator;
  engine::Ref<engine::Text> totalCoinsText, totalCoinsTextGarage, totalCoinsTextShop;
  engine::Ref<engine::Text> watchAdCoinsAmount, watchAdCoinsAmountShop;
  engine::Ref<engine::VirtualCamera> menuVCam;
  // The maker's terms-of-service page.
  std::string termsOfServicesUrl;

  void onWake() override;
  void onEnable() override;
  void onStart() override;

  // Panel transitions; start them on the menu manager, never on a panel they hide.
  engine::Routine ShowPanel(engine::Ref<engine::GameObject> panelName, engine::Ref<engine::Animator> panelAnimator,
                            std::string animName, float waitTime);
  engine::Routine CloseAfterShowPanel(engine::Ref<engine::GameObject> panelName,
                                      engine::Ref<engine::Animator> panelAnimator, std::string animName, float waitTime);
  // The first four arguments describe the panel that leaves, the last four the one that arrives.
  // They are taken by value so that the coroutine keeps its own copies across its waits.
  engine::Routine ShowPanelNHideOld(engine::Ref<engine::GameObject> oldPanelName,
                                    engine::Ref<engine::Animator> oldPanelAnimator, std::string oldAnimName,
                                    float oldWaitTime, engine::Ref<engine::GameObject> panelName,
                                    engine::Ref<engine::Animator> panelAnimator, std::string animName, float waitTime);

  void OffAllScreensPanels();
  void OpenMapSelection();
  void OpenTruckSelection();
  void CloseTruckSelection();
  void CloseTruckSelPanel();
  void OpenLevelSelection();
  void OpenStore();
  void OpenReward();
  void CloseStorePanel();
  void MoreCoinsBtnListener();
  void OpenSettings();
  void CloseSettingPanel();
  void OpenProfilePanel();
  void CloseProfilePanel();
  void _ExitPanel();
  void NoExit();
  void YesExit();
  void PlayTheGame();
  void PrivacyPolicy();
  void SetTrue(engine::GameObject* object);
  void SetFalse(engine::GameObject* object);

  void UpdateCoinDisplay();
  void updateDiamondsText() { UpdateCoinDisplay(); }
  void watchAdToMoreCoins();
  void GrantFreeCoinsByAd(int amount, int adCounter);

  int visit() const { return missionCount; }

 private:
  static std::string FormatCoins(float value);
  engine::Routine ShowCounterNumbers(float delayTime, float startFrom, float targetVal, float duration,
                                     engine::Ref<engine::Text> scoreText);
  engine::Routine ReqAndLoadIAR();
  void swapFromMainMenu(engine::Ref<engine::GameObject> panel, engine::Ref<engine::Animator> animator,
                        const char* state, float wait);
  void swapToMainMenu(engine::Ref<engine::GameObject> panel, engine::Ref<engine::Animator> animator, const char* state);
  void showTruckOnShow();

  // Empty while no ticket is held, so test it before use.
  std::optional<engine::ReviewTicket> _playReviewInfo;
  int missionCount = 0;
};
