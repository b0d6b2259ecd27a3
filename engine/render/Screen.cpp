/*
 * Keeps process-wide screen state: the size, replaced only as a valid pair, and the sleep
 * time-out, whose changes are passed on to a lazily created screen saver object.
 */
#include "engine/render/Screen.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::Screen {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
int sleep = SleepTimeout::SystemSetting;
std::unique_ptr<ScreenSaver>& saverSlot() {
  static std::unique_ptr<ScreenSaver> saver;
  return saver;
}
}  // namespace

int width() { return screenWidth; }
int height() { return screenHeight; }

void setSize(int w, int h) {
  if (w < 1 || h < 1) {
    Log::warning("Screen: ignoring size " + std::to_string(w) + "x" + std::to_string(h));
    return;
  }
  screenWidth = w;
  screenHeight = h;
}

int sleepTimeout() { return sleep; }
void setSleepTimeout(int value) {
  // An unchanged value stops here, so setting NeverSleep twice calls inhibit once.
  if (value == sleep) return;
  sleep = value;
  // Only "never sleep" needs the desktop held off; any other value is the desktop's own business.
  if (value == SleepTimeout::NeverSleep)
    screenSaver().inhibit("Playing");
  else
    screenSaver().release();
}

ScreenSaver& screenSaver() {
  auto& slot = saverSlot();
  // Created on first use, so a saver set earlier means the desktop one is never built; a null slot
  // is refilled here.
  if (!slot) slot = std::make_unique<DesktopScreenSaver>();
  return *slot;
}

void setScreenSaver(std::unique_ptr<ScreenSaver> saver) { saverSlot() = std::move(saver); }

}  // namespace engine::Screen
