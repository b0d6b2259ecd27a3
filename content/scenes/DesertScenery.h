#pragma once
// The first theme's scenery: boulders, cacti, fences and bend signs on each level's own land, and
// the mesas on the horizon that every level shares.
#include "content/tracks/TrackBuilder.h"

namespace content::scenes {

// Adds the level's scenery under its root, standing on its land, when the level is first switched on.
void buildDesertScenery(const TrackRecipe& recipe, const BuiltTrack& track, unsigned seed);
// Mesas round the level's ground, under `environment` (which the race manager moves to each level).
void buildMesas(engine::GameObject& environment, unsigned seed);

}  // namespace content::scenes
