#pragma once
// The tracks of the later themes and the stunt map's course, level index 0 to 9 in each theme.
#include <vector>

#include "content/tracks/TrackRecipe.h"

namespace content {

// Pine forest and autumn highlands.
const std::vector<TrackRecipe>& theme2Tracks();
// The frozen pass: snow roads, drifts and slush.
const std::vector<TrackRecipe>& theme3Tracks();
// The lava fields: cinder roads, ash drifts and molten mud.
const std::vector<TrackRecipe>& theme4Tracks();
// The stunt arena's one course.
const TrackRecipe& stuntCourse();

// Any theme's tracks by theme index 0 to 3 (the first theme's too); empty for any other index.
const std::vector<TrackRecipe>& themeTracks(int theme);

}  // namespace content
