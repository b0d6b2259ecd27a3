#pragma once
// The scenery of the later themes and the stunt arena: what stands on each level's own land, and
// the landmarks that the race manager moves to whichever level is live. What stands on a level's land
// is built when the level is first switched on, as the land is.
#include <vector>

#include "content/tracks/TrackBuilder.h"

namespace content::scenes {

// Pines, boulders and log piles; on the autumn highlands broadleaf trees in their colours.
void buildForestScenery(const TrackRecipe& recipe, const BuiltTrack& track, unsigned seed, bool autumn);
// The floor and edges of the land, and round it snow-capped mountains, or the highlands' bare hills,
// clear of every one of `tracks`.
engine::GameObject& buildForestEnvironment(const char* name, const std::vector<TrackRecipe>& tracks, bool autumn);

// Snowy firs, ice crystals and snow-covered boulders.
void buildSnowScenery(const TrackRecipe& recipe, const BuiltTrack& track, unsigned seed);
// The floor and edges of the land with jagged snow peaks round it.
engine::GameObject& buildSnowEnvironment(const char* name, const std::vector<TrackRecipe>& tracks);

// Everything a lava-field level stands in, under its own root: the land's floor and edges, basalt
// columns, dead trees, pools of lava by the road and volcanoes round the land.
void buildLavaScenery(const TrackRecipe& recipe, const BuiltTrack& track, unsigned seed);

// The stunt arena round its course: the floor, grandstands facing the road, floodlight towers,
// stacks of containers and tyres.
void buildArenaScenery(const TrackRecipe& recipe, const BuiltTrack& track, unsigned seed);

}  // namespace content::scenes
