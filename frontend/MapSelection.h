#pragma once
// The map screen: chooses a theme for the level screen, or starts the stunt map at once.
#include "engine/core/Engine.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

class MapSelection : public engine::Behaviour {
 public:
  static constexpr int kThemes = 4;
  static constexpr int kStuntMapIndex = 6;

  engine::Ref<engine::GameObject> LevelsPanel;
  engine::Ref<engine::Animator> mapAnimator, levelsAnimator;
  engine::Ref<engine::GameObject> MenuPanel;
  engine::Ref<engine::GameObject> LoadingPanel;
  engine::Ref<engine::Text> loaderText;
  engine::Ref<engine::Image> loaderImage;

  void OnThemeSelection(int index);
  void StundMapSelect();
  void OnBack();

 private:
  engine::Routine LoadScene(int buildIndex);

  float currentValue = 0.0f;
  float targetValue = 0.0f;
  float progressAnimationMultiplier = 0.25f;
};
