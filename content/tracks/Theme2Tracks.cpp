/*
 * Holds the ten tracks of the second theme as data and hands them out by reference. make() fills
 * in each recipe by index, then finishTheme adds what they share: colours, sand behind the ramps
 * and the opponents. That call has to come last, because patches assigned after it would wipe the
 * landing sand and ramps added after it would get none. theme2Tracks() builds the list on its
 * first call and returns the same one from then on.
 */
#include "content/tracks/RecipeKit.h"
#include "content/tracks/ThemeTracks.h"

namespace content {
namespace {
using V = engine::Vec2;

// Forest tracks: rolling gravel roads between the pines, forest mud in the dips, and from the sixth
// level on the autumn highlands' longer hauls and switchbacks.
std::vector<TrackRecipe> make() {
  // No track here sets roadWidth, so all ten keep the recipe's default; bumpHeight is set on five
  // of them only.
  std::vector<TrackRecipe> t(10);

  t[0].name = "Track11_PineTrail";
  t[0].path = {V(0, 0), V(0, 70), V(25, 130), V(60, 180), V(65, 250), V(35, 310), V(0, 360), V(-15, 420), V(-5, 480)};
  t[0].hills = {{100, 1.8f, 50}, {330, 2.2f, 60}};
  // Three values leave a ramp's width and lateral at their defaults, and the landing sand copies
  // both. The strips here run from 165 to 190 and from 425 to 450, clear of the patches below.
  t[0].ramps = {{160, 10, 2.0f}, {420, 12, 2.2f}};
  t[0].patches = {{Surface::Mud, 240, 252}, {Surface::Sand, 290, 310, -2, 9}};
  t[0].coins = {{30, 6, 5, 0}, {200, 6, 5, -3}, {360, 6, 5, 3}};
  t[0].fireworks = {120, 300, 490};
  t[0].boosts = {{60, false}};

  t[1].name = "Track12_LoggersRun";
  t[1].path = {V(0, 0), V(0, 100), V(-40, 160), V(-45, 230), V(0, 280), V(50, 320), V(60, 400), V(30, 460), V(30, 520)};
  t[1].hills = {{200, 2.5f, 60}, {500, 2.0f, 50}};
  t[1].ramps = {{76, 10, 2.0f}, {334, 12, 2.4f}};
  t[1].patches = {{Surface::Mud, 250, 262}, {Surface::Mud, 450, 462, 3, 8}};
  t[1].coins = {{20, 6, 5, 0}, {280, 6, 5, 2}, {520, 5, 5, 0}};
  t[1].fireworks = {130, 400, 560};
  t[1].boosts = {{300, false}};

  t[2].name = "Track13_RiverBend";
  t[2].path = {V(0, 0), V(0, 150), V(30, 220), V(90, 250), V(150, 220), V(170, 150), V(170, 60), V(200, 0)};
  t[2].hills = {{60, 1.5f, 40}, {450, 2.5f, 60}};
  t[2].ramps = {{200, 12, 2.2f}, {500, 12, 2.4f}};
  // Mud is kept short, 12 to 15 long in this file against 20 to 40 for sand, since it takes most
  // of a truck's speed within ten metres.
  t[2].patches = {{Surface::Sand, 100, 130}, {Surface::Mud, 330, 345}};
  t[2].coins = {{40, 6, 5, 0}, {260, 8, 5, 0}, {420, 6, 5, -2}};
  t[2].fireworks = {150, 350, 560};
  t[2].boosts = {{20, false}, {400, true}};

  t[3].name = "Track14_MossyClimb";
  t[3].path = {V(0, 0), V(10, 80), V(-20, 160), V(10, 240), V(50, 300), V(40, 380), V(0, 440), V(-10, 520), V(0, 570)};
  t[3].bumpHeight = 0.35f;
  t[3].hills = {{60, 3.0f, 50}, {250, 3.5f, 70}, {380, 3.0f, 60}, {540, 2.5f, 50}};
  t[3].ramps = {{448, 12, 2.4f}};
  t[3].patches = {{Surface::Mud, 150, 162}, {Surface::Mud, 320, 332}};
  t[3].coins = {{50, 4, 4, 0}, {245, 4, 4, 0}, {375, 4, 4, 0}, {535, 4, 4, 0}};
  t[3].fireworks = {100, 300, 590};
  t[3].boosts = {{200, false}};

  t[4].name = "Track15_TimberJumps";
  t[4].path = {V(0, 0), V(0, 120), V(20, 240), V(0, 360), V(-20, 480), V(0, 600)};
  t[4].bumpHeight = 0.15f;
  t[4].ramps = {{80, 10, 2.0f}, {180, 12, 2.2f}, {280, 12, 2.4f}, {390, 14, 2.6f}, {500, 14, 2.8f}};
  // Landing sand takes up 5 to 30 past each ramp, so little road is free here. This mud fits
  // between the end of one strip, at 210, and the next ramp, at 280.
  t[4].patches = {{Surface::Mud, 225, 237}};
  // Every run of coins starts 5 past a ramp, where its landing sand also begins.
  t[4].coins = {{85, 5, 4, 0}, {185, 5, 4, 0}, {285, 5, 4, 0}, {395, 5, 4, 0}, {505, 5, 4, 0}};
  t[4].fireworks = {40, 230, 450, 590};
  t[4].boosts = {{30, false}, {330, false}};

  t[5].name = "Track16_AutumnLoop";
  // The road bends back towards its start, but the last point, (80, 10), stays about 81 units from
  // the first.
  t[5].path = {V(0, 0), V(0, 100), V(40, 170), V(110, 190), V(170, 150), V(180, 80), V(140, 20), V(80, 10)};
  t[5].hills = {{300, 2.0f, 50}};
  t[5].ramps = {{120, 10, 2.2f}, {414, 12, 2.4f}};
  t[5].patches = {{Surface::Sand, 60, 90, 2, 9}, {Surface::Mud, 200, 215}, {Surface::Mud, 470, 482, -3, 8}};
  t[5].coins = {{30, 6, 5, 0}, {250, 6, 5, 0}, {440, 6, 5, 3}};
  t[5].fireworks = {100, 330, 520};
  t[5].boosts = {{40, true}};

  t[6].name = "Track17_LakeShore";
  t[6].path = {V(0, 0), V(0, 60), V(-30, 120), V(-80, 150), V(-120, 210), V(-100, 280), V(-40, 310), V(0, 370),
               V(10, 440), V(-20, 510), V(-20, 580)};
  t[6].bumpHeight = 0.3f;
  t[6].hills = {{90, 1.5f, 40}, {450, 2.5f, 60}};
  t[6].ramps = {{220, 12, 2.4f}, {520, 12, 2.4f}};
  t[6].patches = {{Surface::Sand, 150, 180}, {Surface::Mud, 290, 304}, {Surface::Sand, 400, 430, -2, 9}, {Surface::Mud, 600, 612}};
  t[6].coins = {{30, 6, 5, 0}, {300, 6, 5, 0}, {560, 6, 5, 0}};
  t[6].fireworks = {120, 350, 660};
  t[6].boosts = {{20, false}, {420, false}};

  t[7].name = "Track18_Switchbacks";
  // Positions count along the road, not up the map: they reach 760 while no point has y above 450.
  // The ramps at 300 and 510 fall on the two long legs that cross the map, which by straight-line
  // sums run from about 227 to 328 and from 434 to 525. Changing an early point shifts everything
  // after it.
  t[7].path = {V(0, 0), V(0, 60), V(60, 90), V(90, 130), V(60, 170), V(-40, 180), V(-80, 220), V(-50, 260),
               V(40, 270), V(80, 310), V(50, 350), V(0, 380), V(0, 450)};
  t[7].hills = {{100, 2.0f, 40}, {570, 2.5f, 50}};
  t[7].ramps = {{300, 12, 2.4f}, {510, 12, 2.4f}};
  t[7].patches = {{Surface::Mud, 140, 152}, {Surface::Sand, 250, 280}, {Surface::Mud, 650, 662}};
  t[7].coins = {{20, 8, 5, 0}, {470, 6, 5, 0}, {730, 6, 5, 0}};
  t[7].fireworks = {200, 450, 760};
  t[7].boosts = {{10, true}, {420, false}};

  t[8].name = "Track19_HighlandHaul";
  t[8].path = {V(0, 0), V(0, 120), V(50, 220), V(40, 330), V(-20, 420), V(-60, 520), V(-30, 620), V(0, 700)};
  t[8].bumpHeight = 0.4f;
  t[8].hills = {{150, 2.5f, 80}, {400, 3.0f, 80}, {620, 2.5f, 60}};
  t[8].ramps = {{270, 12, 2.6f}, {520, 14, 2.8f}};
  t[8].patches = {{Surface::Sand, 180, 220}, {Surface::Mud, 340, 354}, {Surface::Sand, 440, 470}, {Surface::Mud, 680, 692}};
  t[8].coins = {{40, 8, 6, 0}, {290, 8, 6, 2}, {560, 8, 6, -2}};
  t[8].fireworks = {100, 330, 600, 730};
  t[8].boosts = {{60, false}, {450, false}};

  t[9].name = "Track20_ForestFinale";
  t[9].path = {V(0, 0), V(0, 80), V(50, 130), V(80, 200), V(40, 260), V(-40, 280), V(-90, 340), V(-70, 420),
               V(0, 460), V(60, 520), V(60, 600), V(20, 660), V(0, 740)};
  t[9].bumpHeight = 0.35f;
  t[9].hills = {{40, 2.0f, 40}, {420, 2.5f, 50}, {620, 3.0f, 60}};
  t[9].ramps = {{146, 10, 2.2f}, {316, 12, 2.4f}, {524, 12, 2.4f}, {682, 14, 2.6f}, {870, 12, 2.6f}};
  t[9].patches = {{Surface::Mud, 240, 252}, {Surface::Mud, 460, 472}, {Surface::Sand, 600, 640}, {Surface::Mud, 780, 792}};
  t[9].coins = {{20, 6, 5, 0}, {300, 6, 5, 0}, {540, 6, 5, 0}, {720, 5, 4, 0}, {880, 5, 4, 0}};
  t[9].fireworks = {90, 320, 610, 820, 930};
  t[9].boosts = {{30, false}, {580, true}, {760, false}};

  // The switchbacks' hairpins are taken on less grip than the open tracks beside them.
  const recipes::OpponentLevel opponent[] = {{90, 16, 3},   {86, 16, 3},   {84, 15, 3.5f}, {91, 17, 3.5f}, {95, 17.5f, 4},
                                             {98, 18.5f, 4}, {104, 20, 4}, {99, 17, 4},     {99, 19.5f, 4.5f}, {108, 20, 5}};
  // Rows match tracks by order alone, and a missing row would leave the last track's opponent at
  // its defaults without any error.
  recipes::finishTheme(t, {0.45f, 0.44f, 0.41f, 1.0f}, {0.38f, 0.27f, 0.17f, 1.0f}, opponent);
  return t;
}
}  // namespace

// Callers share one const list that lives until the program ends, so the reference may be kept.
const std::vector<TrackRecipe>& theme2Tracks() {
  static const std::vector<TrackRecipe> tracks = make();
  return tracks;
}

}  // namespace content
