#pragma once
// The zones a track's recipe implies and places: ramp jumps with their flight strips, boundary strips
// along the walls, props to break, and the camera moments.
#include "content/tracks/TrackPath.h"
#include "engine/core/Engine.h"

namespace content {

// Builds them under the level's `root`; `edge` is the distance from the centre line to the walls' faces.
void buildZones(const TrackRecipe& recipe, const TrackPath& path, engine::GameObject& root, float edge);

}  // namespace content
