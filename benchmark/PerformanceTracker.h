#pragma once
// The debug canvas's battery tracker: remembers the battery level when tracking starts. Its other
// operations are there for the canvas's controls and change nothing.
#include "engine/core/Engine.h"

namespace engine {
class Button;
}

class PerformanceTracker : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> trackBatteryLevelButton;

  void StartCounting();
  void ShowStartTrackingButton() {}
  void ShowStopTrackingButton() {}
  void FinishCounting() {}

  float batteryLevel() const { return _batteryLevel; }

 private:
  float _batteryLevel = 0.0f;
};
