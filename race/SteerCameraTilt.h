#pragma once
// Leans the chase camera into the player's turns. Steering with the keys asks the race manager for
// a tilt as the on-screen steering buttons do: one side's tilt on a press, level again on release.
#include "engine/core/Engine.h"

class SteerCameraTilt : public engine::Behaviour {
 public:
  float leftTilt = 3.0f;  // dutch angle in degrees while steering left
  float rightTilt = -3.0f;

  void onDisable() override { direction_ = 0; }
  void onFrame() override;

 private:
  int direction_ = 0;  // -1 left, 0 straight, 1 right
};
