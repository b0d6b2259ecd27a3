#pragma once
#include <vector>

#include "content/tracks/TrackRecipe.h"

namespace content {
// The ten tracks of the first theme, level index 0 to 9.
const std::vector<TrackRecipe>& theme1Tracks();
}  // namespace content
