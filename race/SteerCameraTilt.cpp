/*
 * Reduces the raw steering axis to -1, 0 or 1 and calls the race manager only when that direction
 * changes, not every frame.
 */
#include "race/SteerCameraTilt.h"

#include "engine/input/Input.h"
#include "race/GameManager.h"

using namespace engine;

void SteerCameraTilt::onFrame() {
  const float axis = Input::getAxisRaw("Horizontal");
  const int direction = axis < 0.0f ? -1 : axis > 0.0f ? 1 : 0;
  if (direction == direction_) return;
  direction_ = direction;
  if (GameManager* gm = GameManager::instance.get())
    gm->CameraTiltOnSteer(direction < 0 ? leftTilt : direction > 0 ? rightTilt : 0.0f);
}
