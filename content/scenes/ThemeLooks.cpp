/*
 * Composes the colours, light and fog of a scene and the surfaces of its tracks as plain values,
 * with a pair of functions for each setting. The theme scenes hand one of a pair to buildRaceScene
 * as .look and the other as .track. The functions hold no state of their own, so a scene can ask
 * for a variant partway through its levels. Fields left out keep their defaults, and named ones
 * must stay in the order their struct declares them.
 */
#include "content/scenes/ThemeLooks.h"

#include "content/build/Builder.h"
#include "content/textures/SurfaceTextures.h"
#include "content/textures/ThemeTextures.h"

using namespace engine;

namespace content::scenes {
namespace tx = textures;

SceneLook forestLook() {
  return {.horizon = rgb(196, 218, 228), .zenith = rgb(52, 116, 196), .below = rgb(74, 96, 62),
          .sunAngles = {46.0f, 34.0f, 0.0f}, .sunColor = rgb(255, 248, 232), .sunIntensity = 1.1f, .sunSize = 1.4f,
          .shadowStrength = 0.7f, .skyAmbient = rgb(120, 142, 168), .groundAmbient = rgb(64, 86, 52),
          .fogStart = 110.0f, .fogEnd = 700.0f};
}

TrackLook forestTrackLook(bool autumn) {
  // Only the ground texture depends on autumn. The second theme's scene passes false for levels 0
  // to 4 and switches to the true result at level 5, so roads, walls and ramps match across both
  // halves.
  const char* grass = autumn ? tx::kAutumnGrass : tx::kGrass;
  return trackLook({.road = {tx::kGravelRoad},
                    .shoulder = {tx::kDirtRoad, rgb(150, 128, 104)},  // trodden earth: grass there reads as a seam
                    .wall = {tx::kLogs},
                    .ramp = {tx::kWood, rgb(220, 200, 180)},
                    .sand = {tx::kSand, rgb(205, 195, 175)},
                    .mud = {tx::kMud, rgb(200, 190, 185)},
                    .ground = {grass},
                    .wallSpecular = 0.1f,
                    .relief = {11.0f, 90.0f, 10.0f, 55.0f}});
}

SceneLook snowLook() {
  // The first sun angle, 13, is the smallest of the four looks (the forest has 46), which keeps
  // the sun low.
  return {.horizon = rgb(250, 196, 168), .zenith = rgb(58, 68, 138), .below = rgb(214, 222, 236),
          .sunAngles = {13.0f, -62.0f, 0.0f}, .sunColor = rgb(255, 204, 156), .sunIntensity = 1.05f, .sunSize = 2.2f,
          .shadowStrength = 0.65f, .skyAmbient = rgb(136, 150, 200), .groundAmbient = rgb(150, 156, 180),
          .fogStart = 80.0f, .fogEnd = 620.0f, .exposure = 0.95f};
}

TrackLook snowTrackLook() {
  // Shoulder, drifts and ground share one snow texture; of the three only the shoulder is tinted.
  return trackLook({.road = {tx::kSnowRoad},
                    .shoulder = {tx::kSnow, rgb(236, 240, 248)},
                    .wall = {tx::kIce},
                    .ramp = {tx::kWood, rgb(190, 196, 210)},
                    .sand = {tx::kSnow},                    // drifts
                    .mud = {tx::kMud, rgb(150, 172, 196)},  // slush
                    .ground = {tx::kSnow},
                    .wallSpecular = 0.7f,
                    .mudShine = 0.9f,
                    .relief = {14.0f, 110.0f, 8.0f, 45.0f}});
}

SceneLook lavaLook() {
  // The red of the ground ambient, 132, exceeds the sky's 96, so the warm glow comes from below;
  // in the forest the sky's is the higher.
  return {.horizon = rgb(168, 78, 46), .zenith = rgb(34, 24, 36), .below = rgb(70, 30, 18),
          .sunAngles = {28.0f, 118.0f, 0.0f}, .sunColor = rgb(255, 150, 96), .sunIntensity = 0.95f, .sunSize = 2.6f,
          .shadowStrength = 0.6f, .skyAmbient = rgb(96, 66, 70), .groundAmbient = rgb(132, 56, 26), .fogStart = 60.0f,
          .fogEnd = 540.0f, .exposure = 1.2f};
}

TrackLook lavaTrackLook() {
  // Shoulder and drifts share the ash texture and differ by tint. Mud uses the forest's texture
  // too, so its orange tint is what makes it molten.
  return trackLook({.road = {tx::kCinderRoad},
                    .shoulder = {tx::kAsh},
                    .wall = {tx::kBasalt},
                    .ramp = {tx::kMetal, rgb(190, 180, 175)},
                    .sand = {tx::kAsh, rgb(200, 190, 185)},  // ash drifts
                    .mud = {tx::kMud, rgb(255, 120, 70)},    // molten
                    .ground = {tx::kLavaRock},
                    .wallSpecular = 0.25f,
                    .mudShine = 0.9f,
                    .groundTile = 15.0f,  // its cracks repeat in rows at the usual 6 m
                    .relief = {9.0f, 60.0f, 8.0f, 30.0f}});
}

SceneLook arenaLook() {
  return {.horizon = rgb(206, 222, 240), .zenith = rgb(36, 96, 206), .below = rgb(120, 120, 124),
          .sunAngles = {62.0f, 20.0f, 0.0f}, .sunColor = rgb(255, 252, 244), .sunIntensity = 1.2f,
          .shadowStrength = 0.8f, .skyAmbient = rgb(128, 138, 160), .groundAmbient = rgb(96, 96, 100),
          .fogStart = 200.0f, .fogEnd = 1000.0f};
}

TrackLook arenaTrackLook() {
  // One concrete texture serves road, shoulder and ground, told apart by tint: the shoulder is
  // about 170 grey, the ground darker at about 150.
  return trackLook({.road = {tx::kConcrete},
                    .shoulder = {tx::kConcrete, rgb(170, 170, 175)},
                    .wall = {tx::kBarrier},
                    .ramp = {tx::kMetal},
                    .sand = {tx::kSand},
                    .mud = {tx::kMud},
                    .ground = {tx::kConcrete, rgb(150, 150, 156)},
                    .wallSpecular = 0.3f});
}

}  // namespace content::scenes
