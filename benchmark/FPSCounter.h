#pragma once
// The frame-rate watcher: counts frames over two-second windows of game time and steps the quality
// level down at once when the rate is poor, up only after it has stayed good for a while. It changes
// the level of the running scene only and stores nothing.
#include "engine/core/Engine.h"

namespace engine {
class Text;
}

class FPSCounter : public engine::Behaviour {
 public:
  // Watching on, for every watcher; each sets it when it starts, the level screen clears it.
  static bool countFps;
  // The quality level the watchers last read or set; -1 until one starts.
  static int currentQualityLevel;

  engine::Ref<engine::Text> fpsDisplay;
  float waitTimeForHighSettings = 5.0f;
  float waitTimer = 0.0f;

  void onStart() override;
  void onFrame() override;

  float measuredFps() const { return fps; }
  // Both statics back to their values at start-up.
  static void resetStatics();

 private:
  void AdjustQuality();

  int frameCount = 0;
  float deltaTime = 0.0f;
  float fps = 0.0f;
  float checkInterval = 2.0f;
  float timer = 0.0f;
};
