// "31 to 40 levels": the lava fields' ten tracks. The race manager moves no scenery in this theme,
// so each level stands in a landscape of its own.
#include "content/scenes/RaceSceneKit.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/ThemeLooks.h"
#include "content/scenes/ThemeScenery.h"
#include "content/sounds/GameSounds.h"
#include "content/tracks/ThemeTracks.h"

using namespace engine;

namespace content::scenes {
namespace {

void buildTheme4() {
  // The race asks for no music of its own here, so the lava fields' tune stands in the first
  // theme's place and plays from the start.
  RaceScene scene = buildRaceScene({.theme1Music = sounds::library().theme4Music, .look = lavaLook(), .track = lavaTrackLook()});
  const auto& tracks = theme4Tracks();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    addLevel(scene, tracks[i], Vec3(static_cast<float>(i) * 1000.0f, 0, 0), [&recipe = tracks[i], i](const BuiltTrack& t) {
      buildLavaScenery(recipe, t, 4000u + static_cast<unsigned>(i));
    });
  }
}

}  // namespace

SceneBuilder theme4Scene() { return buildTheme4; }

}  // namespace content::scenes
