#pragma once
// A development aid: on Space, blends a camera from an orthographic view into a perspective one
// that widens as it goes, or only widens a perspective camera's view.
#include "engine/core/Engine.h"

namespace engine {
class Camera;
}

class CameraTransition : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> mainCamera;
  float transitionDuration = 3.0f;  // seconds of game time
  float initialFOV = 30.0f;
  float finalFOV = 60.0f;
  bool startAsOrthographic = true;

  void onStart() override;
  void onFrame() override;
  engine::Routine TransitionTo3D();

  bool transitioning() const { return isTransitioning; }
  float progress() const { return transitionProgress; }

 private:
  bool isTransitioning = false;
  float transitionProgress = 0.0f;
};
