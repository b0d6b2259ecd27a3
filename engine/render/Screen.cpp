#include "engine/render/Screen.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::Screen {
namespace {
int screenWidth = 1280;
int screenHeight = 720;
int sleep = SleepTimeout::SystemSetting;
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
void setSleepTimeout(int value) { sleep = value; }

}  // namespace engine::Screen
