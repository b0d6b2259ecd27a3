#pragma once
// The size of the current render target and the device's sleep time-out.

namespace engine {

struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

namespace Screen {
int width();
int height();
// Set by the renderer when the window or the current target changes; sizes below 1 are ignored.
void setSize(int width, int height);
int sleepTimeout();
void setSleepTimeout(int value);
}  // namespace Screen

}  // namespace engine
