#pragma once
// Finishing steps that every theme's recipes share.
#include <span>
#include <vector>

#include "content/tracks/TrackRecipe.h"

namespace content::recipes {

// How hard the opponent drives one level (see TrackRecipe).
struct OpponentLevel {
  float topSpeed, cornerGrip, boostSeconds;
};

// Sets each track's opponent from `levels`, level by level (the shorter of the two decides).
void tuneOpponents(std::vector<TrackRecipe>& tracks, std::span<const OpponentLevel> levels);

// Every ramp lands on loose ground, where the landing is felt: a sand patch from just past its lip.
void landRampsOnSand(std::vector<TrackRecipe>& tracks);

// What every track of a theme shares: its road and wall colours (drawn where the theme gives no
// surface), ramps that land on sand, and the opponent of each level from `levels`.
void finishTheme(std::vector<TrackRecipe>& tracks, engine::Vec4 road, engine::Vec4 wall,
                 std::span<const OpponentLevel> levels);

}  // namespace content::recipes
