#include "race/RaceClock.h"

std::string RaceClock::step(float dt) {
  if (mode_ == Mode::Stunt) {
    stuntLeft_ -= dt;
    std::string shown = std::to_string(static_cast<int>(stuntLeft_));
    if (stuntLeft_ <= 0.0f && onReachedZero) onReachedZero();
    return shown;
  }
  seconds_ += dt;
  // The text is written before the minute rolls over, so a minute shows ":60" for one step.
  std::string shown = "0" + std::to_string(minutes_) + " :" + std::to_string(static_cast<int>(seconds_));
  if (seconds_ >= 60.0f) {
    seconds_ = 0.0f;
    ++minutes_;
  } else if (minutes_ >= 60) {
    minutes_ = 0;
  }
  return shown;
}
