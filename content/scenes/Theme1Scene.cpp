// "1 to 10 levels": the first theme's ten desert-canyon tracks, side by side at x = level x 563.
#include "content/Content.h"
#include "content/build/Builder.h"
#include "content/scenes/DesertScenery.h"
#include "content/scenes/RaceSceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/tracks/Theme1Tracks.h"
#include "engine/physics/Collider.h"
#include "race/GameManager.h"

using namespace engine;

namespace content::scenes {
namespace {

// What stands round whichever level is live (the race manager moves it under the level): the
// ground it stands on, the edges of the world and the mesas on the horizon. Each level has its own
// land and scenery.
GameObject& theme1Scenery() {
  GameObject& env = node("Theme1Environment");
  GameObject& ground = solidBox("Ground", env, {0, -0.5f, 280}, {640, 1, 860});
  ground.layer = kGroundLayer;
  // Invisible walls round the level's ground, so nothing drives off the world.
  for (float side : {-1.0f, 1.0f}) {
    triggerBox("EdgeX", env, {side * 318, 10, 280}, {4, 24, 860}).getComponent<BoxCollider>()->setTrigger(false);
    triggerBox("EdgeZ", env, {0, 10, 280 + side * 428}, {640, 24, 4}).getComponent<BoxCollider>()->setTrigger(false);
  }
  buildMesas(env, 563);
  return env;
}

void buildTheme1() {
  RaceScene scene = buildRaceScene({.look = desertLook(), .track = desertTrackLook()});
  scene.manager->theme1Environment = Ref<GameObject>(theme1Scenery());
  const auto& tracks = theme1Tracks();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    addLevel(scene, tracks[i], Vec3(static_cast<float>(i) * 563.0f, 0, 0), [&recipe = tracks[i], i](const BuiltTrack& t) {
      buildDesertScenery(recipe, t, 1000u + static_cast<unsigned>(i));
    });
  }
}

}  // namespace

SceneBuilder theme1Scene() { return buildTheme1; }

}  // namespace content::scenes
