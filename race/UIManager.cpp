/*
 * Publishes the screen at wake and routes each button through one helper that looks up the race
 * manager at the moment of the press. The handlers keep no race state; what a press does is
 * decided in GameManager.
 */
#include "race/UIManager.h"

#include "engine/core/Log.h"
#include "race/GameManager.h"

using namespace engine;

Ref<UIManager> UIManager::instance;

// With several screens, the last one to wake is the one that the results and loading code use.
void UIManager::onWake() { instance = Ref<UIManager>(this); }

namespace {
// A race screen belongs to a scene with a race manager; without one the button does nothing.
template <class F>
void forward(F&& f) {
  if (GameManager* gm = GameManager::instance.get())
    f(*gm);
  else
    Log::error("The race screen's button has no race manager to call");
}
}  // namespace

void UIManager::Restart() { forward([](GameManager& g) { g.RestartRace(); }); }
void UIManager::WinRestart() { forward([](GameManager& g) { g.WinRestartRace(); }); }
void UIManager::Home() { forward([](GameManager& g) { g.GetBackToHome(); }); }
void UIManager::NextReceStart() { forward([](GameManager& g) { g.startNextLevel(); }); }
void UIManager::SkipLevel() { forward([](GameManager& g) { g.SkipLevelBtnListener(); }); }
void UIManager::Pause() { forward([](GameManager& g) { g.PauseGame(); }); }
void UIManager::Resume() { forward([](GameManager& g) { g.ResumeGame(); }); }
void UIManager::ResetTruck() { forward([](GameManager& g) { g.ResetTheTruck(); }); }
void UIManager::DoubleRewardCall() { forward([](GameManager& g) { g.DoubleRewardCall(); }); }
