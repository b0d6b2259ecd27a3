#include "race/RaceFlow.h"

#include <algorithm>

#include "ads/AdsManager.h"
#include "common/ClipName.h"
#include "common/Keys.h"
#include "common/Objects.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "frontend/ProgressBarLoad.h"
#include "frontend/SoundManager.h"
#include "race/GameManager.h"
#include "race/UIManager.h"

using namespace engine;

namespace {
void playClick() {
  if (SoundManager::Instance) SoundManager::Instance->PlayClip(ClipName::ClickBtnSound);
}
std::string activeSceneName() { return SceneManager::activeScene().name; }
}  // namespace

void RaceFlow::showInterstitial() {
  if (AdsManager::instance && AdsManager::instance->IsInterstitialAdLoaded()) AdsManager::instance->ShowInterstitialAd();
}

void RaceFlow::enableNextLevel() {
  // A stored level below the first is raced as the first, so it advances from there.
  const int c = std::max(Settings::getInt(keys::CurLevel, 0), 0);
  if (c >= 9) return;
  const int theme = Settings::getInt(keys::CurTheme, 0);
  if (theme < 0 || theme > 2) return;
  const std::string key = keys::themeFurthestLevel(theme);
  const int f = Settings::getInt(key, 0);
  // One commit, so the furthest level is never behind the current one after a crash.
  Settings::transaction([&] {
    if (c == f) {
      Settings::setInt(key, f + 1);
      Settings::setInt(keys::CurLevel, c + 1);
      if (theme == 0) Log::info("Level Unlock 1");
    } else if (c < f) {
      Settings::setInt(keys::CurLevel, c + 1);
      if (theme == 0) Log::info("Level Unlock 2");
    }
  });
}

std::string RaceFlow::sceneAfterThisLevel() {
  const std::string active = activeSceneName();
  // The level just raced decides, not the stored level a win has already advanced.
  if (race_.currentLevel >= 9 || active == "DemoScene") return "1Garage";
  if (Settings::hasKey(keys::TryOnce)) {
    Settings::deleteKey(keys::TryOnce);
    return "1Garage";
  }
  return active;
}

void RaceFlow::next() {
  playClick();
  const bool demo = activeSceneName() == "DemoScene";
  loadScene(sceneAfterThisLevel());
  if (!demo) showInterstitial();
}

void RaceFlow::restart() {
  playClick();
  Time::setTimeScale(1.0f);
  loadScene(activeSceneName());
  if (Settings::getInt(keys::CurLevel, 0) != 0) showInterstitial();
}

void RaceFlow::winRestart() {
  playClick();
  const int c = Settings::getInt(keys::CurLevel, 0);
  if (c > 0) Settings::setInt(keys::CurLevel, c - 1);  // never below the first level
  Time::setTimeScale(1.0f);
  loadScene(activeSceneName());
  if (Settings::getInt(keys::CurLevel, 0) != 0) showInterstitial();
}

void RaceFlow::home() {
  playClick();
  Time::setTimeScale(1.0f);
  loadScene("1Garage");
  showInterstitial();
}

void RaceFlow::skipLevelReward() {
  enableNextLevel();
  loadScene(sceneAfterThisLevel());
}

void RaceFlow::loadScene(const std::string& sceneName) {
  if (loading_) {
    Log::warning("A scene load is already running; '" + sceneName + "' is not started");
    return;
  }
  loading_ = true;
  race_.startRoutine(loadWithBar(sceneName));
}

Routine RaceFlow::loadWithBar(std::string sceneName) {
  Ref<UIManager> u(UIManager::instance);
  ProgressBar bar;
  if (u) {
    setActive(u->LoadingPanel, true);
    bar.text = u->loaderText;
    bar.image = u->loaderImage;
  }
  bar.currentValue = &currentValue;
  bar.targetValue = &targetValue;
  bar.speed = progressAnimationMultiplier;
  // A named routine: g++ 12 destroys temporaries of a co_await operand twice.
  Routine load = progressBarLoad(bar, SceneTarget{std::move(sceneName), -1});
  co_await load;
  // Still here: the scene could not be loaded, so the buttons may try again.
  loading_ = false;
  if (u) setActive(u->LoadingPanel, false);
}
