#pragma once
// The race screen of a level scene: its canvas, panels, texts and buttons bound to the race screen
// holder, plus the intro's fade image and skip button.
#include "engine/core/Engine.h"

class UIManager;
namespace engine {
class Image;
class Button;
class Text;
}  // namespace engine

namespace content::scenes {

struct RaceScreen {
  UIManager* ui = nullptr;
  engine::Image* fadeImage = nullptr;
  engine::Button* skipButton = nullptr;
  engine::GameObject* stuntTimeOutPanel = nullptr;
  engine::Text* coinsText = nullptr;
};

RaceScreen buildRaceScreen(bool stuntMap);

}  // namespace content::scenes
