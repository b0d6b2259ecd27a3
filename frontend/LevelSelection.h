#pragma once
// The level screen: the chosen theme's grid of ten levels with their lock state, the rewarded unlock
// of the next level, and the start of a level through the loading bar.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class LevelSelection : public engine::Behaviour {
 public:
  static engine::Ref<LevelSelection> instance;

  struct themeDetail {
    std::string themeName;
    engine::Ref<engine::GameObject> themeHolder;
    std::vector<engine::Ref<engine::Button>> levelsBtnsArr;
    std::vector<engine::Ref<engine::GameObject>> levelsUnlockBtnsArr;
  };

  std::vector<themeDetail> levelssDetailArr;
  engine::Ref<engine::Text> themeNameText;
  engine::Ref<engine::GameObject> LoadingPanel;
  engine::Ref<engine::Text> loaderText;
  engine::Ref<engine::Image> loaderImage;
  int themeNo = 0;
  engine::Ref<engine::GameObject> ThemesPanel;

  // The scene each theme's levels are in.
  static const char* themeScene(int theme);

  void onWake() override;
  void onStart() override;
  void onEnable() override;
  void onFrame() override;

  void OnPlay(int index);
  void OnBack();
  void UnlockLevelBtnListener();
  void UnlockLevelReward();
  void SetupMissions();

  // The furthest unlocked level of the shown theme.
  int furthestLevel() const { return activeTheme; }

 private:
  engine::Routine LoadScene(std::string sceneName);
  themeDetail* shown();
  int levelCount();
  void showUnlocked(int level);

  int activeTheme = 0;
  float currentValue = 0.0f;
  float targetValue = 0.0f;
  float progressAnimationMultiplier = 0.25f;
  int userLevelNo = 0;
};
