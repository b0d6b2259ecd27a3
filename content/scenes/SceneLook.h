#pragma once
// How a scene looks: its sky, sun, ambient light, fog and tone. Each theme fills one record and
// applies it when its scene is built.
#include "content/tracks/TrackLook.h"
#include "engine/core/Engine.h"

namespace content::scenes {

struct SceneLook {
  // The sky from the horizon up, and below the horizon.
  engine::Vec4 horizon{0.53f, 0.72f, 0.92f, 1.0f};
  engine::Vec4 zenith{0.25f, 0.45f, 0.80f, 1.0f};
  engine::Vec4 below{0.45f, 0.42f, 0.38f, 1.0f};
  // The sun: where it shines from (pitch down and heading of its rays, degrees), its light and disc.
  engine::Vec3 sunAngles{50.0f, -35.0f, 0.0f};
  engine::Vec4 sunColor{1.0f, 0.96f, 0.9f, 1.0f};
  float sunIntensity = 1.1f;
  float sunSize = 1.5f;
  float shadowStrength = 0.7f;
  // Light from the sky on faces turned up, from the ground on faces turned down.
  engine::Vec4 skyAmbient{0.38f, 0.40f, 0.45f, 1.0f};
  engine::Vec4 groundAmbient{0.19f, 0.20f, 0.22f, 1.0f};
  // Fog in the sky's colours, from fogStart to fogEnd metres.
  float fogStart = 120.0f;
  float fogEnd = 650.0f;
  float exposure = 1.0f;
};

// The first theme's desert: a deep blue sky over a hazy warm horizon and a low afternoon sun.
SceneLook desertLook();

// A theme's track surfaces as textures (content/textures paths) and tints; trackLook() makes the
// materials from them alike for every theme.
struct TrackSurfaces {
  struct Layer {
    const char* texture = nullptr;
    engine::Vec4 tint{1.0f};
  };
  Layer road, shoulder, wall, ramp, sand, mud, ground;
  float wallSpecular = 0.0f;
  float mudShine = 0.8f;
  float groundTile = 6.0f;  // metres a tile of the ground's texture covers
  Relief relief{};
};
TrackLook trackLook(const TrackSurfaces& surfaces);

// The desert's track surfaces: dirt road, sandstone walls, plank ramps, sand and mud.
TrackLook desertTrackLook();

// Sets the scene-wide render settings and builds the sun ("Directional Light").
engine::GameObject& applyLook(const SceneLook& look);

}  // namespace content::scenes
