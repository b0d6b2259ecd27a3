#pragma once
// The race clock of a level (minutes and seconds, counting up) or the stunt map's countdown.
#include <functional>
#include <string>

class RaceClock {
 public:
  enum class Mode { Race, Stunt };
  static constexpr float kStuntSeconds = 90.0f;

  void setMode(Mode mode) { mode_ = mode; }
  Mode mode() const { return mode_; }

  // One physics step of `dt` seconds; returns the text the race screen shows for it. The countdown
  // calls `onReachedZero` on every step at or below zero: the caller stops the clock there.
  std::string step(float dt);
  void restartCountdown() { stuntLeft_ = kStuntSeconds; }

  int minutes() const { return minutes_; }
  int wholeSeconds() const { return static_cast<int>(seconds_); }

  std::function<void()> onReachedZero;

 private:
  Mode mode_ = Mode::Race;
  float seconds_ = 0.0f;  // within the current minute
  int minutes_ = 0;
  float stuntLeft_ = kStuntSeconds;
};
