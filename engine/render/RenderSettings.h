#pragma once
// Scene-wide look: sky, ambient light and fog. Scenes set them when they are built.
#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  Vec4 skyColor{0.53f, 0.72f, 0.92f, 1.0f};
  Vec4 ambientLight{0.38f, 0.40f, 0.45f, 1.0f};
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Vec4 fogColor{0.7f, 0.75f, 0.8f, 1.0f};
  float fogDensity = 0.01f;
  float fogStart = 50.0f;
  float fogEnd = 300.0f;

  static RenderSettings& current();
  // Back to the defaults (between scenes and tests).
  static void reset();
};

}  // namespace engine
