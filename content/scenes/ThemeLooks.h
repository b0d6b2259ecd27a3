#pragma once
// The later themes' and the stunt arena's looks: sky, sun and fog for the scene, and the surfaces
// their tracks are drawn with.
#include "content/scenes/SceneLook.h"

namespace content::scenes {

// Pine forest: a fresh morning, clear and cool, with a pale blue haze in the valleys.
SceneLook forestLook();
// Gravel roads, log walls, grass. `autumn` turns the grass of the highland levels gold.
TrackLook forestTrackLook(bool autumn);

// Frozen pass: a low sun going down in pink and orange over the snow.
SceneLook snowLook();
// Packed snow roads, ice-block walls, drifts and slush.
TrackLook snowTrackLook();

// Lava fields: a smoky red dusk lit from below by the glow of the lava.
SceneLook lavaLook();
// Cinder roads, basalt walls, steel ramps, ash drifts and molten mud on black crust.
TrackLook lavaTrackLook();

// Stunt arena: bright midday over concrete.
SceneLook arenaLook();
// Concrete slabs, red and white barriers, steel ramps.
TrackLook arenaTrackLook();

}  // namespace content::scenes
