#pragma once
// Where the race screen goes next: level progress, next, restart, home, skip, the direct loads,
// the race's progress-bar load and which of them shows an interstitial.
#include <string>

#include "engine/core/Engine.h"

class GameManager;

class RaceFlow {
 public:
  explicit RaceFlow(GameManager& race) : race_(race) {}

  void enableNextLevel();
  void next();
  void restart();
  void winRestart();
  void home();
  void skipLevelReward();
  void loadScene(const std::string& sceneName);

  static void showInterstitial();

  float progressAnimationMultiplier = 0.25f;

 private:
  // The scene after this level: the garage after the tenth level, from the demo level or at the end
  // of a trial; otherwise this scene again, which starts the level now stored.
  std::string sceneAfterThisLevel();
  engine::Routine loadWithBar(std::string sceneName);

  GameManager& race_;
  float currentValue = 0.0f;
  float targetValue = 0.0f;
  bool loading_ = false;
};
