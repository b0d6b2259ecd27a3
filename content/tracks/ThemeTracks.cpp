/*
 * Picks a theme's track list by an index one below the theme's number.
 */
#include "content/tracks/ThemeTracks.h"

#include "content/tracks/Theme1Tracks.h"

namespace content {

const std::vector<TrackRecipe>& themeTracks(int theme) {
  // Static because it is returned by reference and must outlive the call.
  static const std::vector<TrackRecipe> none;
  switch (theme) {
    case 0: return theme1Tracks();
    case 1: return theme2Tracks();
    case 2: return theme3Tracks();
    case 3: return theme4Tracks();
    default: return none;
  }
}

}  // namespace content
