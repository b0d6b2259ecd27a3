/*
 * Stores the chosen theme and swaps to the level screen, or loads the stunt map by its build index
 * without a theme. The swaps between panels run as routines of the MenuManager, since they switch
 * this panel off partway through.
 */
#include "frontend/MapSelection.h"

#include "common/Keys.h"
#include "common/Objects.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "frontend/Interstitial.h"
#include "frontend/MenuManager.h"
#include "frontend/ProgressBarLoad.h"
#include "frontend/SoundManager.h"

using namespace engine;

void MapSelection::OnThemeSelection(int index) {
  if (index < 0 || index >= kThemes) {
    Log::warning("MapSelection: there is no theme " + std::to_string(index));
    return;
  }
  // Must come before the swap: LevelSelection::onEnable reads it when the level panel comes on.
  Settings::setInt(keys::CurTheme, index);
  playClip(ClipName::ClickBtnSound);
  Ref<GameObject> self(gameObject());
  if (MenuManager* menu = MenuManager::instance.get())
    menu->startRoutine(menu->ShowPanelNHideOld(self, mapAnimator, "MapSelectOut", 0.5f, LevelsPanel, levelsAnimator,
                                               "LevelSelectIn", 0.2f));
}

void MapSelection::StundMapSelect() {
  playClip(ClipName::StartBtnSound);
  setActive(LoadingPanel, true);
  startRoutine(LoadScene(kStuntMapIndex));
}

void MapSelection::OnBack() {
  playClip(ClipName::CloseBtnSound);
  if (MenuManager* menu = MenuManager::instance.get())
    menu->startRoutine(menu->ShowPanelNHideOld(Ref<GameObject>(gameObject()), mapAnimator, "MapSelectOut", 0.4f, MenuPanel,
                                               menu->mainMenuAnimtor, "MainMenuIn", 0.01f));
  interstitialDraw(9);
}

Routine MapSelection::LoadScene(int buildIndex) {
  // The name stays empty because the index selects the scene; LevelSelection passes a name and -1
  // instead.
  return progressBarLoad({loaderText, loaderImage, &currentValue, &targetValue, progressAnimationMultiplier},
                         SceneTarget{"", buildIndex});
}
