#pragma once
// The intro of a level with an intro truck: a monster truck on a transporter beside the start rolls
// off it once the opponent is in place, and the race start takes it away before the race.
#include "content/scenes/RaceSceneKit.h"

namespace content::scenes {

struct IntroHandOver {
  engine::GameObject* truck = nullptr;        // the live hinge-joint truck, switched off until released
  engine::GameObject* firstCamera = nullptr;  // the intro's first shot
};

IntroHandOver buildIntroHandOver(const RaceScene& scene, engine::GameObject& level, const TrackPath& path,
                                 engine::Vec3 origin);

}  // namespace content::scenes
