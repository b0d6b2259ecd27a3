#pragma once
// The level's intro: shows its cameras one after another with fades between them, can be skipped,
// and starts the race at its end.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class VirtualCamera;
class Image;
class Button;
}  // namespace engine

class StartCutsceneManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> cameras;
  std::vector<float> cameraActiveTimes;
  engine::Ref<engine::VirtualCamera> playerCamera;
  engine::Ref<engine::Image> fadeImage;
  float fadeDuration = 1.0f;
  engine::Ref<engine::Button> skipButton;

  void onStart() override;
  void ActivatePlayerCamera();

  engine::Routine InitialFadeOutAndSwitch();
  engine::Routine SwitchCameras();
  engine::Routine FadeIn();
  engine::Routine FadeOut();
  engine::Routine FinalFadeOut();

  int cameraIndex() const { return currentCameraIndex; }

 private:
  void SkipCutscene();
  void setAlpha(float a);
  engine::Routine fade(bool toCover);
  bool hasSwitcher(const engine::Ref<engine::GameObject>& cam) const;

  int currentCameraIndex = 0;
  bool isCutsceneSkipped = false;
};
