/*
 * Holds the references that other race code reaches through instance: RaceResults picks panels and
 * counter texts by pointer to member, and RaceFlow fills the loading bar.
 */
#pragma once
// The race screen: its panels, texts and loading bar; its buttons forward to the race manager.
#include "engine/core/Engine.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class UIManager : public engine::Behaviour {
 public:
  static engine::Ref<UIManager> instance;

  // victoryPanel or defeatPanel announces the outcome for a few seconds, then completePanel or
  // failPanel takes its place with the counters.
  engine::Ref<engine::GameObject> victoryPanel, defeatPanel, completePanel, failPanel, startPointAnimPanel,
      gamePlayPanel, controlsPanel, pausePanel, controlBlocker;
  engine::Ref<engine::Text> RaceTimeWinText, ColCoinWinText, RaceBonusWinText, TotalWinText;
  engine::Ref<engine::Text> RaceTimeLoseText, RaceBonusLoseText, ColCoinLoseText, TotalLoseText;
  engine::Ref<engine::Text> raceNoText;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::GameObject> LoadingPanel;
  engine::Ref<engine::Text> loaderText;
  engine::Ref<engine::Image> loaderImage;

  void onWake() override;

  void Restart();
  void WinRestart();
  void Home();
  void NextReceStart();
  void SkipLevel();
  void Pause();
  void Resume();
  void ResetTruck();
  void DoubleRewardCall();
};
