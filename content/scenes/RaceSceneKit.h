#pragma once
// What every race scene shares: light and sky, the rendering camera with its brain, the race
// cameras, the audio service, the race screen and the race manager wired to all of them.
#include <functional>
#include <vector>

#include "content/scenes/SceneLook.h"
#include "content/tracks/TrackBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

class GameManager;
class UIManager;
class SoundManager;
namespace engine {
class VirtualCamera;
class Image;
class Button;
}  // namespace engine

namespace content::scenes {

struct RaceSceneSpec {
  bool stuntMap = false;
  // What this scene's audio service plays as Theme1BgMusic; the first theme's tune when null.
  engine::AudioClipPtr theme1Music = nullptr;
  SceneLook look;
  TrackLook track;
};

struct RaceScene {
  GameManager* manager = nullptr;
  UIManager* ui = nullptr;
  engine::GameObject* levels = nullptr;  // parent of the level track objects
  TrackAssets assets;
  // What each level's intro cutscene hands over to and draws with.
  engine::Ref<engine::VirtualCamera> playerCamera;
  engine::Ref<engine::Image> fadeImage;
  engine::Ref<engine::Button> skipButton;
};

// Builds the shared parts; the caller adds its tracks (addLevel) and scenery.
RaceScene buildRaceScene(const RaceSceneSpec& spec);
// Adds a level built from `recipe` at `origin`, with its intro cutscene, to the scene's per-level lists.
// The level is built at its first switch-on (buildTrackLater), and `scenery` with it.
void addLevel(RaceScene& scene, const TrackRecipe& recipe, engine::Vec3 origin,
              std::function<void(const BuiltTrack&)> scenery = {});

// The audio service of a scene, with every clip of the game assigned (`theme1Music` in the first
// theme's place when given).
SoundManager& buildSoundManager(engine::AudioClipPtr theme1Music = nullptr);

}  // namespace content::scenes
