// "21 to 30 levels": the frozen pass's ten tracks at x = level x 400, under snow peaks that the race
// manager moves to the live level.
#include "content/scenes/RaceSceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ThemeLooks.h"
#include "content/scenes/ThemeScenery.h"
#include "content/tracks/ThemeTracks.h"
#include "race/GameManager.h"

using namespace engine;

namespace content::scenes {
namespace {

void buildTheme3() {
  RaceScene scene = buildRaceScene({.look = snowLook(), .track = snowTrackLook()});
  const auto& tracks = theme3Tracks();
  scene.manager->theme3Environment = Ref<GameObject>(buildSnowEnvironment("Theme3Environment", tracks));
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    addLevel(scene, tracks[i], Vec3(static_cast<float>(i) * 400.0f, 0, 0), [&recipe = tracks[i], i](const BuiltTrack& t) {
      buildSnowScenery(recipe, t, 3000u + static_cast<unsigned>(i));
    });
  }
}

}  // namespace

SceneBuilder theme3Scene() { return buildTheme3; }

}  // namespace content::scenes
