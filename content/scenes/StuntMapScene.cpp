// "Stunt Map": one course in an arena against the stunt countdown. The scene starts with whatever
// level the garage last stored, so every level index leads to the one course.
#include "content/scenes/RaceSceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ThemeLooks.h"
#include "content/scenes/ThemeScenery.h"
#include "content/sounds/GameSounds.h"
#include "content/tracks/ThemeTracks.h"
#include "frontend/SoundManager.h"
#include "race/GameManager.h"

using namespace engine;

namespace content::scenes {
namespace {

constexpr int kLevelIndexes = 10;

void buildStuntMap() {
  RaceScene scene = buildRaceScene(
      {.stuntMap = true, .theme1Music = sounds::library().stuntMusic, .look = arenaLook(), .track = arenaTrackLook()});
  // The race start asks for the stored theme's music, and the garage leaves the last theme stored:
  // the arena's own tune stands in every theme's place.
  for (SoundManager* sm : findObjectsOfType<SoundManager>(true))
    sm->theme2BgMusic = sm->theme3BgMusic = sm->theme1BgMusic;
  const TrackRecipe& course = stuntCourse();
  addLevel(scene, course, Vec3(0.0f), [&course](const BuiltTrack& t) { buildArenaScenery(course, t, 6000u); });
  GameManager& gm = *scene.manager;
  for (int i = 1; i < kLevelIndexes; ++i) {
    gm.levelsArr.push_back(gm.levelsArr.front());
    gm.startPointArr.push_back(gm.startPointArr.front());
    gm.AIStartPointArr.push_back(gm.AIStartPointArr.front());
    gm.endPointTriggers.push_back(gm.endPointTriggers.front());
  }
}

}  // namespace

SceneBuilder stuntMapScene() { return buildStuntMap; }

}  // namespace content::scenes
