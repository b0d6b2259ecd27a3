/*
 * Applies what a theme's tracks have in common once their own data is filled in. Call finishTheme
 * after the last assignment to ramps or patches, and once only, since each run of landRampsOnSand
 * appends its patches again.
 */
#include "content/tracks/RecipeKit.h"

#include <algorithm>

namespace content::recipes {

void tuneOpponents(std::vector<TrackRecipe>& tracks, std::span<const OpponentLevel> levels) {
  // Tracks beyond the end of levels keep the opponent they had.
  const std::size_t n = std::min(tracks.size(), levels.size());
  for (std::size_t i = 0; i < n; ++i) {
    tracks[i].opponentTopSpeed = levels[i].topSpeed;
    tracks[i].opponentCornerGrip = levels[i].cornerGrip;
    tracks[i].opponentBoostSeconds = levels[i].boostSeconds;
  }
}

void landRampsOnSand(std::vector<TrackRecipe>& tracks) {
  // A ramp at 100 gets sand from 105 to 130.
  for (auto& track : tracks)
    for (const Ramp& r : track.ramps) track.patches.push_back({Surface::Sand, r.at + 5.0f, r.at + 30.0f, r.lateral, r.width});
}

void finishTheme(std::vector<TrackRecipe>& tracks, engine::Vec4 road, engine::Vec4 wall,
                 std::span<const OpponentLevel> levels) {
  for (auto& track : tracks) {
    track.roadColor = road;
    track.wallColor = wall;
  }
  landRampsOnSand(tracks);
  tuneOpponents(tracks, levels);
}

}  // namespace content::recipes
