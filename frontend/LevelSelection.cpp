/*
 * Runs the level grid of the theme stored under CurTheme. onEnable reads the theme and
 * SetupMissions brings the buttons in line with the stored furthest level, which activeTheme holds
 * from then on, counted from 0. onFrame pulses that level's button, OnPlay stores the chosen level
 * and loads the theme's scene, and a rewarded advert leads through the payout registered in onWake
 * to UnlockLevelReward, which moves the furthest level on by one. The grid comes from shown(),
 * which is null when the theme has none.
 */
#include "frontend/LevelSelection.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsManager.h"
#include "ads/RewardPayouts.h"
#include "benchmark/FPSCounter.h"
#include "common/Keys.h"
#include "common/Objects.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/MenuManager.h"
#include "frontend/ProgressBarLoad.h"
#include "frontend/SoundManager.h"

using namespace engine;

Ref<LevelSelection> LevelSelection::instance;

namespace {
constexpr int kThemes = 4;

Text* labelOf(Button& button) {
  // The label has to be a child named Text; a button without one gives null.
  Transform* t = button.transform().find("Text");
  return t ? t->gameObject().getComponent<Text>() : nullptr;
}

// 0 up to 1 over a second, back down over the next.
float pingPong(float t) {
  // A t of 3.5 leaves 1.5 after fmod, which gives 2 - 1.5 = 0.5.
  const float u = std::fmod(std::max(t, 0.0f), 2.0f);
  return u <= 1.0f ? u : 2.0f - u;
}
}  // namespace

const char* LevelSelection::themeScene(int theme) {
  static const char* const scenes[kThemes] = {"1 to 10 levels", "11 to 20 Levels", "21 to 30 Levels", "31 to 40 Levels"};
  return theme >= 0 && theme < kThemes ? scenes[theme] : nullptr;
}

void LevelSelection::onWake() {
  Time::setTimeScale(1.0f);
  RewardPayouts::add(RewardKind::UnlockLevel, *this, [this](const RewardGrant&) { UnlockLevelReward(); });
}

void LevelSelection::onStart() { instance = Ref<LevelSelection>(this); }

void LevelSelection::onEnable() {
  // Read on each enabling, since MapSelection stores a new choice just before it opens this panel.
  themeNo = Settings::getInt(keys::CurTheme, 0);
  if (!themeScene(themeNo)) {
    Log::warning("LevelSelection: stored theme " + std::to_string(themeNo) + " does not exist; showing theme 0");
    themeNo = 0;
  }
  if (themeDetail* d = shown(); d && themeNameText) themeNameText->text = d->themeName;
  SetupMissions();
  Log::info("Selected Theme " + std::to_string(themeNo));
}

LevelSelection::themeDetail* LevelSelection::shown() {
  // themeNo can pass the themeScene check and still lack a grid, when levelssDetailArr has fewer
  // entries than there are themes.
  if (themeNo < 0 || themeNo >= static_cast<int>(levelssDetailArr.size())) return nullptr;
  return &levelssDetailArr[static_cast<std::size_t>(themeNo)];
}

int LevelSelection::levelCount() {
  themeDetail* d = shown();
  return d ? static_cast<int>(d->levelsBtnsArr.size()) : 0;
}

void LevelSelection::SetupMissions() {
  for (auto& d : levelssDetailArr) setActive(d.themeHolder, false);
  themeDetail* d = shown();
  if (!d) {
    Log::warning("LevelSelection: no level grid for theme " + std::to_string(themeNo));
    return;
  }
  setActive(d->themeHolder, true);
  const int stored = Settings::getInt(keys::themeFurthestLevel(themeNo), 0);
  // With ten levels a stored 12 becomes 9; the inner max keeps the upper bound at 0 for an empty
  // grid, as clamp needs a low bound that is not above the high one.
  activeTheme = std::clamp(stored, 0, std::max(levelCount() - 1, 0));
  if (activeTheme != stored)
    Log::warning("LevelSelection: stored furthest level " + std::to_string(stored) + " of theme " +
                 std::to_string(themeNo) + " is out of range; taking " + std::to_string(activeTheme));
  for (int i = 0; i < levelCount(); ++i) {
    if (i <= activeTheme) {
      showUnlocked(i);
      continue;
    }
    // Just the level after the furthest offers an unlock; levelsUnlockBtnsArr may be shorter than
    // the grid.
    if (i == activeTheme + 1 && i < static_cast<int>(d->levelsUnlockBtnsArr.size()))
      setActive(d->levelsUnlockBtnsArr[static_cast<std::size_t>(i)], true);
    Button* b = d->levelsBtnsArr[static_cast<std::size_t>(i)].get();
    if (!b) continue;
    b->setInteractable(false);
    if (Text* label = labelOf(*b)) {
      label->fontSize = 70;
      label->text = "LOCKED";
    }
  }
}

void LevelSelection::showUnlocked(int level) {
  themeDetail* d = shown();
  Button* b = d && level >= 0 && level < levelCount() ? d->levelsBtnsArr[static_cast<std::size_t>(level)].get() : nullptr;
  if (!b) return;
  b->setInteractable(true);
  if (Text* label = labelOf(*b)) {
    label->gameObject().setActive(true);
    // Levels count from 0 in code and from 1 on the button.
    label->text = std::to_string(level + 1);
    label->fontSize = 150;
  }
}

void LevelSelection::onFrame() {
  themeDetail* d = shown();
  if (!d || activeTheme >= levelCount()) return;
  Button* b = d->levelsBtnsArr[static_cast<std::size_t>(activeTheme)].get();
  Image* img = b ? b->image() : nullptr;
  if (!img) return;
  // Brightness runs from 1 down to 0.5 and back in two seconds; a pingPong of 0.5 gives 0.75.
  const float c = 1.0f - 0.5f * pingPong(Time::time());
  img->color = {c, c, c, 1.0f};
}

void LevelSelection::OnPlay(int index) {
  const char* scene = themeScene(themeNo);
  if (!scene || index < 0 || index >= levelCount()) {
    Log::warning("LevelSelection: no level " + std::to_string(index) + " in theme " + std::to_string(themeNo));
    return;
  }
  FPSCounter::countFps = false;
  userLevelNo = index;
  playClip(ClipName::StartBtnSound);
  // The scene is the same for the whole theme, so this setting carries the level chosen.
  Settings::setInt(keys::CurLevel, index);
  setActive(LoadingPanel, true);
  startRoutine(LoadScene(scene));
  // CurLevel now equals index, so the first level of a theme starts without an advert.
  if (Settings::getInt(keys::CurLevel, 0) != 0)
    if (AdsManager* ads = AdsManager::instance.get(); ads && ads->IsInterstitialAdLoaded()) ads->ShowInterstitialAd();
}

void LevelSelection::OnBack() {
  playClip(ClipName::CloseBtnSound);
  MenuManager* menu = MenuManager::instance.get();
  if (!menu) return;
  // The MenuManager runs this routine, as the panel it starts from is switched off partway
  // through.
  menu->startRoutine(menu->ShowPanelNHideOld(Ref<GameObject>(gameObject()), menu->levelSelAnimator, "LevelSelectOut", 0.5f,
                                             ThemesPanel, menu->mapSelAnimator, "MapSelectIn", 0.2f));
}

void LevelSelection::UnlockLevelBtnListener() {
  playClip(ClipName::ClickBtnSound);
  if (AdsManager* ads = AdsManager::instance.get()) ads->ShowRewardedAd(static_cast<int>(RewardKind::UnlockLevel));
}

void LevelSelection::UnlockLevelReward() {
  themeDetail* d = shown();
  if (!d || activeTheme + 1 >= levelCount()) {
    Log::warning("LevelSelection: theme " + std::to_string(themeNo) + " has no level after " +
                 std::to_string(activeTheme + 1) + " to unlock");
    return;
  }
  // The pulse moves to the next button, so this one is put back to full brightness or it would
  // keep its last grey.
  if (Button* b = d->levelsBtnsArr[static_cast<std::size_t>(activeTheme)].get(); b && b->image())
    b->image()->color = Vec4(1.0f);
  // From a furthest level of 3: activeTheme becomes 4 and is stored, unlock button 4 goes, level
  // button 4 reads 5 and unlock button 5 appears.
  ++activeTheme;
  Settings::setInt(keys::themeFurthestLevel(themeNo), activeTheme);
  const auto& unlocks = d->levelsUnlockBtnsArr;
  if (activeTheme < static_cast<int>(unlocks.size())) setActive(unlocks[static_cast<std::size_t>(activeTheme)], false);
  showUnlocked(activeTheme);
  if (activeTheme + 1 < static_cast<int>(unlocks.size())) setActive(unlocks[static_cast<std::size_t>(activeTheme + 1)], true);
}

Routine LevelSelection::LoadScene(std::string sceneName) {
  return progressBarLoad({loaderText, loaderImage, &currentValue, &targetValue, progressAnimationMultiplier},
                         SceneTarget{std::move(sceneName), -1});
}
