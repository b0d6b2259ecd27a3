#pragma once
// Scene-wide look: sky, ambient light, fog and tone mapping. Scenes set them when they are built.
#include "engine/core/Math.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  // The horizon's colour: what skybox cameras clear to, and the whole sky without a gradient.
  Vec4 skyColor{0.53f, 0.72f, 0.92f, 1.0f};
  // With a gradient, skybox cameras draw a sky that runs from the horizon up to the zenith colour,
  // fades to the ground colour below the horizon and shows the sun where the main light comes from.
  bool skyGradient = false;
  Vec4 skyZenithColor{0.25f, 0.45f, 0.80f, 1.0f};
  Vec4 skyGroundColor{0.45f, 0.42f, 0.38f, 1.0f};
  float sunSize = 1.5f;  // degrees of the disc's radius; 0 hides it

  // Hemisphere ambient: faces turned up take the sky's, faces turned down the ground's.
  Vec4 ambientLight{0.38f, 0.40f, 0.45f, 1.0f};
  Vec4 ambientGroundLight{0.19f, 0.20f, 0.225f, 1.0f};

  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Vec4 fogColor{0.7f, 0.75f, 0.8f, 1.0f};
  // Fog takes the sky's colour in each view direction instead of fogColor, so far things melt into it.
  bool fogFromSky = false;
  float fogDensity = 0.01f;
  float fogStart = 50.0f;
  float fogEnd = 300.0f;

  // A filmic curve over lit surfaces and the sky, after scaling by the exposure; off shows colours as lit.
  bool toneMapping = false;
  float exposure = 1.0f;

  static RenderSettings& current();
  // Back to the defaults (between scenes and tests).
  static void reset();
};

}  // namespace engine
