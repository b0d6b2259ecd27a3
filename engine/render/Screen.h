#pragma once
// The size of the current render target and the device's sleep time-out: never sleeping holds the
// desktop's screen saver off.
#include <memory>

#include "engine/render/ScreenSaver.h"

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
// What holds the screen awake: the desktop's screen saver unless another is set (tests); null puts
// the desktop's back.
ScreenSaver& screenSaver();
void setScreenSaver(std::unique_ptr<ScreenSaver> saver);
}  // namespace Screen

}  // namespace engine
