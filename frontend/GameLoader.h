#pragma once
// The loader scene: shows version, date and clock, and routes the first start to the demo level and
// every later start to the garage, through the progress-bar load.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class GameLoader : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> loaderText;
  std::vector<engine::Ref<engine::Image>> loaderImage;
  engine::Ref<engine::Text> versionText;
  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> dateText;

  GameLoader();
  void onStart() override;
  void StartGame();
  void UpdateTime();

  // "MM/dd/yyyy" and "HH:mm:ss" of a local date and time.
  static std::string dateTextOf(int year, int month, int day);
  static std::string timeTextOf(int hour, int minute, int second);

 private:
  void ShowGameVersion();
  void UpdateDate();
  engine::Routine LoadScene(std::string sceneName);

  float currentValue = 0.0f;
  float targetValue = 0.0f;
  float progressAnimationMultiplier = 0.25f;
};
