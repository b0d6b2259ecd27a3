#pragma once
// Makes a tween on its object play again and again with a pause between its runs.
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class Tween;
}

class DOTweenHelper : public engine::Behaviour {
 public:
  struct AnimationObject {
    engine::Ref<engine::Tween> dOTweenAnimComponent;
    float loopDelay;
  };

  int noOfAnimations = 0;
  std::vector<AnimationObject> dOTweenAnimations;
  // The pause routine started last; the demo's gas button stops it.
  engine::RoutineHandle delayRoutine = 0;

  void onStart() override;
  void AssignComponent(int id);
  void SetLoopDelay(float delay);
  void InitializeValues();
  void OnCompleteDelayLoopEvent(int id);

 private:
  void AssignmentOnStart(int id, float delay);
  engine::Routine C_OnCompleteDelayLoopEvent(int id);
  bool inRange(int id, const char* what) const;

  int animId = 0;
  float loopDelay = 0.0f;
};
