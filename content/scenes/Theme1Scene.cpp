// "1 to 10 levels": the first theme's ten desert-canyon tracks, side by side at x = level x 563.
#include <random>

#include "content/Content.h"
#include "content/build/Builder.h"
#include "content/scenes/RaceSceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/textures/SurfaceTextures.h"
#include "content/tracks/Theme1Tracks.h"
#include "engine/physics/Collider.h"
#include "race/GameManager.h"

using namespace engine;

namespace content::scenes {
namespace {

// Ground, dunes, rocks, cacti and mesas that stand around whichever track is live; the race
// manager moves them under the level.
GameObject& theme1Scenery(const TrackLook& look) {
  GameObject& env = node("Theme1Environment");
  GameObject& ground = box("Ground", env, {0, -0.5f, 280}, {640, 1, 860}, look.ground);
  ground.layer = kGroundLayer;
  // Invisible walls round the level's ground, so nothing drives off the world.
  for (float side : {-1.0f, 1.0f}) {
    triggerBox("EdgeX", env, {side * 318, 10, 280}, {4, 24, 860}).getComponent<BoxCollider>()->setTrigger(false);
    triggerBox("EdgeZ", env, {0, 10, 280 + side * 428}, {640, 24, 4}).getComponent<BoxCollider>()->setTrigger(false);
  }
  std::minstd_rand rng(563);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto side = [&] { return (rng() % 2 ? 1.0f : -1.0f) * uni(125, 285); };
  static auto sphere = Mesh::sphere(0.5f, 16, 10);
  static auto cylinder = Mesh::cylinder(0.5f, 1.0f, 12);
  auto rock = surface(textures::kRock, TextureMapping::WorldBox, 1.0f / 3.0f);
  auto cliff = surface(textures::kRock, TextureMapping::WorldBox, 1.0f / 12.0f);
  for (int i = 0; i < 60; ++i) {  // rocks
    Vec3 at{side(), 0, uni(-60, 640)};
    float s = uni(2, 9);
    visual("Rock", env, sphere, rock, at, euler(uni(0, 40), uni(0, 360), 0), {s, s * 0.6f, s * 0.8f});
  }
  for (int i = 0; i < 70; ++i) {  // cacti
    Vec3 at{side(), 0, uni(-60, 640)};
    float h = uni(3, 7);
    GameObject& c = node("Cactus", env, at);
    visual("Trunk", c, cylinder, lit(rgb(60, 130, 60)), {0, h * 0.5f, 0}, kIdentity, {0.8f, h, 0.8f});
    visual("Arm", c, cylinder, lit(rgb(60, 130, 60)), {0.7f, h * 0.6f, 0}, euler(0, 0, 90), {0.5f, 1.4f, 0.5f});
  }
  for (int i = 0; i < 12; ++i) {  // mesas on the horizon
    Vec3 at{(i % 2 ? 1.0f : -1.0f) * uni(300, 420), 0, uni(-100, 700)};
    Vec3 size{uni(40, 90), uni(25, 60), uni(40, 90)};
    box("Mesa", env, at + Vec3(0, size.y * 0.5f, 0), size, cliff, Solid::None, euler(0, uni(0, 90), 0));
  }
  return env;
}

void buildTheme1() {
  const TrackLook track = desertTrackLook();
  RaceScene scene = buildRaceScene({.look = desertLook(), .track = track});
  scene.manager->theme1Environment = Ref<GameObject>(theme1Scenery(track));
  const auto& tracks = theme1Tracks();
  for (std::size_t i = 0; i < tracks.size(); ++i) addLevel(scene, tracks[i], Vec3(static_cast<float>(i) * 563.0f, 0, 0));
}

}  // namespace

SceneBuilder theme1Scene() { return buildTheme1; }

}  // namespace content::scenes
