// "11 to 20 levels": the pine forest's five tracks and the autumn highlands' five, side by side at
// x = level x 1000; the race manager moves each half's landscape under its live level.
#include "content/scenes/RaceSceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ThemeLooks.h"
#include "content/scenes/ThemeScenery.h"
#include "content/tracks/ThemeTracks.h"
#include "race/GameManager.h"

using namespace engine;

namespace content::scenes {
namespace {

constexpr std::size_t kPineLevels = 5;  // levels 0 to 4 stand in the pines, the rest in the highlands

void buildTheme2() {
  RaceScene scene = buildRaceScene({.look = forestLook(), .track = forestTrackLook(false)});
  const auto& tracks = theme2Tracks();
  const std::vector<TrackRecipe> pines(tracks.begin(), tracks.begin() + kPineLevels);
  const std::vector<TrackRecipe> highlands(tracks.begin() + kPineLevels, tracks.end());
  // Both wait switched off: the race manager switches on the one of the live level.
  GameObject& forest = buildForestEnvironment("Theme2Environment1", pines, false);
  GameObject& autumn = buildForestEnvironment("Theme2Environment2", highlands, true);
  forest.setActive(false);
  autumn.setActive(false);
  scene.manager->theme2Environment1 = Ref<GameObject>(forest);
  scene.manager->theme2Environment2 = Ref<GameObject>(autumn);
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    if (i == kPineLevels) scene.assets.look = forestTrackLook(true);
    addLevel(scene, tracks[i], Vec3(static_cast<float>(i) * 1000.0f, 0, 0), [&recipe = tracks[i], i](const BuiltTrack& t) {
      buildForestScenery(recipe, t, 2000u + static_cast<unsigned>(i), i >= kPineLevels);
    });
  }
}

}  // namespace

SceneBuilder theme2Scene() { return buildTheme2; }

}  // namespace content::scenes
