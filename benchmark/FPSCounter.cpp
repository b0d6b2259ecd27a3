#include "benchmark/FPSCounter.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"

using namespace engine;

bool FPSCounter::countFps = false;
int FPSCounter::currentQualityLevel = -1;

void FPSCounter::resetStatics() {
  countFps = false;
  currentQualityLevel = -1;
}

void FPSCounter::onStart() {
  countFps = true;
  currentQualityLevel = QualitySettings::getQualityLevel();
}

void FPSCounter::onFrame() {
  if (!countFps) return;
  const float dt = Time::deltaTime();
  // A stopped clock measures nothing: counting its frames would inflate the next window's rate.
  if (!(dt > 0.0f)) return;
  ++frameCount;
  deltaTime += dt;
  timer += dt;
  if (timer < checkInterval) return;
  fps = static_cast<float>(frameCount) / deltaTime;
  timer = 0.0f;
  frameCount = 0;
  deltaTime = 0.0f;
  // Rounded up, past the float noise of summed frame times (a steady 30 reads 30, not 31).
  if (fpsDisplay) fpsDisplay->text = "FPS: " + std::to_string(static_cast<long long>(std::ceil(fps - 1e-3f)));
  AdjustQuality();
}

void FPSCounter::AdjustQuality() {
  int target = currentQualityLevel;
  // Good windows gather towards a step up; `to` is where the step goes once they have lasted long enough.
  auto gather = [&](int to) {
    waitTimer += checkInterval;
    if (waitTimer >= waitTimeForHighSettings) {
      target = to;
      waitTimer = 0.0f;
    }
  };
  if (fps < 40.0f) {
    target = 0;
    waitTimer = 0.0f;
  } else if (fps < 55.0f) {
    if (currentQualityLevel == 0)
      gather(1);
    else
      waitTimer = 0.0f;
  } else {
    if (currentQualityLevel < 2)
      gather(2);
    else
      waitTimer = 0.0f;
  }
  if (target == currentQualityLevel) return;
  QualitySettings::setQualityLevel(target);
  currentQualityLevel = target;
  const auto names = QualitySettings::names();
  const std::string name = target >= 0 && target < static_cast<int>(names.size()) ? names[target] : std::to_string(target);
  Log::info("Switched to " + name + " quality settings.");
}
