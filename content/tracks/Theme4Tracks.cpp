/*
 * Supplies the fourth theme's ten tracks as data, in the same two stages as the themes that use
 * finishTheme: each recipe is filled in by index, then the shared colours, landing sand and
 * opponents are laid over the whole list. The positions of ramps, patches, coins and boosts are
 * chosen to fit one another, so moving one often means moving its neighbours. theme4Tracks() keeps
 * the finished list in a static, and callers can read it but not change it.
 */
#include "content/tracks/RecipeKit.h"
#include "content/tracks/ThemeTracks.h"

namespace content {
namespace {
using V = engine::Vec2;

// Lava-field tracks: the narrowest roads of the game over cinders and ash, molten mud, basalt steps,
// long jumps and the crater's hairpins.
std::vector<TrackRecipe> make() {
  std::vector<TrackRecipe> t(10);

  t[0].name = "Track31_AshRoad";
  t[0].path = {V(0, 0), V(0, 100), V(40, 180), V(30, 270), V(-20, 340), V(-30, 430), V(10, 510), V(0, 640)};
  t[0].roadWidth = 13.0f;
  t[0].hills = {{130, 2.0f, 50}, {400, 2.5f, 60}};
  t[0].ramps = {{78, 10, 2.2f}, {330, 12, 2.4f}, {600, 12, 2.6f}};
  t[0].patches = {{Surface::Sand, 150, 180}, {Surface::Mud, 220, 232}, {Surface::Sand, 420, 450}, {Surface::Mud, 500, 512}};
  t[0].coins = {{30, 6, 5, 0}, {240, 6, 5, -2}, {520, 6, 5, 2}};
  t[0].fireworks = {120, 380, 660};
  t[0].boosts = {{50, false}, {450, true}};

  t[1].name = "Track32_CinderDunes";
  t[1].path = {V(0, 0), V(-25, 100), V(25, 200), V(-25, 300), V(25, 400), V(-25, 500), V(0, 600), V(0, 680)};
  t[1].roadWidth = 12.5f;
  t[1].bumpHeight = 0.55f;
  t[1].hills = {{160, 1.5f, 50}, {400, 2.0f, 60}};
  t[1].ramps = {{680, 12, 2.6f}};
  t[1].patches = {{Surface::Sand, 40, 80},   {Surface::Sand, 110, 150}, {Surface::Mud, 200, 212}, {Surface::Sand, 240, 280},
                  {Surface::Sand, 350, 390}, {Surface::Mud, 430, 442}, {Surface::Sand, 470, 510}, {Surface::Sand, 580, 620}};
  t[1].coins = {{60, 8, 5, -3}, {300, 8, 5, 3}, {520, 6, 5, 0}};
  t[1].fireworks = {100, 330, 560, 730};
  t[1].boosts = {{100, false}, {540, false}};

  t[2].name = "Track33_LavaLake";
  // The road climbs to y 260 and comes back down to -30, yet positions keep rising to 680, because
  // they count along the road.
  t[2].path = {V(0, 0), V(0, 160), V(40, 230), V(110, 260), V(180, 230), V(210, 160), V(210, 60), V(230, 0), V(280, -30)};
  t[2].roadWidth = 12.5f;
  t[2].hills = {{80, 2.0f, 50}, {480, 2.5f, 60}};
  t[2].ramps = {{150, 12, 2.4f}, {238, 12, 2.6f}, {560, 14, 2.8f}};
  // The sand at 185 starts 5 after the landing strip of the ramp at 150 ends, and it stops 23
  // before the next ramp, at 238.
  t[2].patches = {{Surface::Sand, 185, 215}, {Surface::Mud, 340, 352}, {Surface::Mud, 420, 432}};
  t[2].coins = {{20, 6, 5, 0}, {330, 8, 5, 0}, {600, 6, 5, 0}};
  t[2].fireworks = {120, 400, 680};
  t[2].boosts = {{30, false}, {380, true}};

  t[3].name = "Track34_BasaltSteps";
  t[3].path = {V(0, 0), V(10, 90), V(-15, 180), V(10, 270), V(40, 350), V(30, 440), V(-10, 520), V(-20, 610), V(0, 720)};
  t[3].roadWidth = 12.5f;
  t[3].bumpHeight = 0.4f;
  t[3].hills = {{50, 3.0f, 50}, {200, 3.5f, 60}, {320, 4.0f, 60}, {440, 4.0f, 60}, {560, 3.5f, 60}, {680, 3.0f, 50}};
  t[3].ramps = {{260, 12, 2.6f}, {500, 12, 2.8f}};
  t[3].patches = {{Surface::Mud, 130, 142}, {Surface::Sand, 380, 400}, {Surface::Mud, 620, 632}};
  // One run for each of the six hills, starting 5 before it: 45 for 50, up to 675 for 680.
  t[3].coins = {{45, 4, 4, 0}, {195, 4, 4, 0}, {315, 4, 4, 0}, {435, 4, 4, 0}, {555, 4, 4, 0}, {675, 4, 4, 0}};
  t[3].fireworks = {100, 400, 730};
  t[3].boosts = {{20, false}, {460, false}};

  t[4].name = "Track35_EruptionJumps";
  t[4].path = {V(0, 0), V(0, 150), V(25, 300), V(0, 450), V(-25, 600), V(0, 760)};
  t[4].roadWidth = 12.5f;
  t[4].bumpHeight = 0.2f;
  t[4].ramps = {{80, 10, 2.2f},  {170, 12, 2.6f}, {260, 12, 2.8f}, {350, 14, 3.0f},
                {450, 14, 3.0f}, {550, 14, 3.2f}, {650, 14, 3.2f}};
  // Mud only fits between a landing strip and the next ramp: 210 to 222 lies between 200 and 260,
  // and 500 to 512 between 480 and 550.
  t[4].patches = {{Surface::Mud, 210, 222}, {Surface::Mud, 500, 512}};
  t[4].coins = {{85, 5, 4, 0}, {175, 5, 4, 0}, {265, 5, 4, 0}, {355, 5, 4, 0}, {455, 5, 4, 0}, {555, 5, 4, 0}, {655, 5, 4, 0}};
  t[4].fireworks = {40, 300, 600, 750};
  // Each boost lies 50 before a ramp: 30 for 80, 400 for 450 and 600 for 650.
  t[4].boosts = {{30, false}, {400, false}, {600, false}};

  t[5].name = "Track36_MoltenMud";
  t[5].path = {V(0, 0), V(0, 80), V(-50, 130), V(-60, 210), V(-20, 270), V(40, 300), V(70, 370), V(50, 450),
               V(0, 490), V(-40, 560), V(-30, 640), V(0, 700), V(0, 780)};
  t[5].roadWidth = 12.0f;
  t[5].hills = {{250, 1.5f, 40}, {560, 2.0f, 40}};
  t[5].ramps = {{194, 12, 2.4f}, {460, 12, 2.4f}, {642, 12, 2.6f}, {794, 12, 2.6f}};
  // Tightly packed round the ramps. The mud that ends at 172 leaves 22 of run-up to the ramp at
  // 194, the shortest on this track. Landing sand for the ramp at 460 ends at 490, so moving that
  // ramp on by more than 10 would lay its sand into the mud at 500.
  t[5].patches = {{Surface::Mud, 100, 114}, {Surface::Mud, 160, 172}, {Surface::Mud, 260, 272}, {Surface::Sand, 320, 350},
                  {Surface::Mud, 400, 414}, {Surface::Mud, 500, 514}, {Surface::Mud, 600, 612}, {Surface::Mud, 720, 734},
                  {Surface::Mud, 850, 862}};
  t[5].coins = {{20, 6, 5, 0}, {300, 6, 5, -2}, {520, 6, 5, 0}, {870, 6, 5, 0}};
  t[5].fireworks = {150, 420, 700, 890};
  t[5].boosts = {{380, true}, {600, false}, {760, false}};

  t[6].name = "Track37_CraterRim";
  t[6].path = {V(0, 0),    V(0, 90),    V(50, 130),  V(100, 120), V(130, 70), V(170, 40), V(220, 70),
               V(230, 150), V(200, 230), V(140, 270), V(80, 300), V(50, 370), V(70, 450), V(60, 540)};
  t[6].roadWidth = 12.0f;
  t[6].hills = {{420, 2.5f, 50}, {700, 3.0f, 60}};
  t[6].ramps = {{470, 12, 2.6f}, {620, 12, 2.4f}, {782, 12, 2.6f}, {880, 14, 3.0f}};
  t[6].patches = {{Surface::Mud, 160, 172}, {Surface::Sand, 250, 280}, {Surface::Mud, 350, 362},
                  {Surface::Sand, 540, 570}, {Surface::Mud, 830, 842}};
  t[6].coins = {{20, 8, 5, 0}, {400, 6, 5, 0}, {650, 6, 5, 0}, {900, 5, 4, 0}};
  t[6].fireworks = {100, 330, 600, 920};
  t[6].boosts = {{30, true}, {520, false}, {780, false}};

  t[7].name = "Track38_ObsidianSnake";
  t[7].path = {V(0, 0),    V(0, 45),    V(20, 95),  V(-20, 150), V(20, 205), V(-20, 260), V(20, 315), V(-20, 370),
               V(20, 425), V(-20, 480), V(0, 530),  V(0, 600),   V(40, 660), V(40, 740),  V(0, 800)};
  // A little wider than the tracks on either side of it in the list, which are both 12.
  t[7].roadWidth = 12.5f;
  t[7].hills = {{610, 2.0f, 40}};
  // All three ramps wait until the weave is over. By straight-line sums the last swing, at (-20,
  // 480), comes at about 575 and the road is back at x 0 by about 629, so 676 is on the straight
  // that follows. A ramp placed earlier would throw the truck off in the middle of a swing.
  t[7].ramps = {{676, 12, 2.6f}, {748, 12, 2.6f}, {839, 12, 2.4f}};
  t[7].patches = {{Surface::Mud, 130, 142}, {Surface::Sand, 270, 295}, {Surface::Mud, 410, 422}, {Surface::Mud, 560, 572}};
  t[7].coins = {{30, 6, 5, 0}, {200, 5, 5, 0}, {340, 5, 5, 0}, {480, 5, 5, 0}, {760, 6, 5, 0}};
  t[7].fireworks = {110, 330, 600, 920};
  t[7].boosts = {{20, true}, {640, false}};

  t[8].name = "Track39_InfernoHaul";
  t[8].path = {V(0, 0), V(0, 140), V(60, 250), V(60, 380), V(0, 470), V(-70, 560), V(-60, 690), V(0, 760), V(10, 800)};
  t[8].roadWidth = 12.0f;
  t[8].bumpHeight = 0.5f;
  t[8].hills = {{150, 3.0f, 80}, {400, 3.0f, 80}, {650, 3.5f, 70}};
  t[8].ramps = {{230, 12, 2.4f}, {480, 14, 3.0f}, {560, 14, 3.0f}, {720, 14, 3.2f}};
  t[8].patches = {{Surface::Sand, 300, 340}, {Surface::Mud, 360, 374}, {Surface::Sand, 600, 630}, {Surface::Mud, 800, 812}};
  t[8].coins = {{40, 8, 6, 0}, {280, 8, 6, 2}, {520, 8, 6, -2}, {760, 6, 5, 0}};
  t[8].fireworks = {100, 340, 620, 870};
  t[8].boosts = {{60, false}, {440, false}, {680, false}};

  t[9].name = "Track40_VolcanoFinale";
  t[9].path = {V(0, 0),     V(0, 90),    V(60, 140),  V(100, 220), V(60, 300), V(-30, 320),
               V(-100, 380), V(-110, 470), V(-50, 520), V(30, 500), V(100, 540), V(130, 620),
               V(90, 700),  V(20, 720),  V(-20, 780)};
  t[9].roadWidth = 12.0f;
  t[9].bumpHeight = 0.4f;
  t[9].hills = {{50, 2.0f, 40}, {300, 2.5f, 50}, {600, 3.0f, 60}, {840, 3.0f, 60}, {1100, 2.5f, 50}};
  t[9].ramps = {{134, 10, 2.4f}, {212, 12, 2.6f}, {408, 12, 2.6f}, {494, 12, 2.6f},
                {732, 12, 3.0f}, {904, 14, 2.6f}, {1020, 12, 2.6f}};
  // The mud at 945 starts only 11 after the landing strip of the ramp at 904, which runs from 909
  // to 934.
  t[9].patches = {{Surface::Mud, 280, 292}, {Surface::Sand, 330, 360}, {Surface::Mud, 620, 632},
                  {Surface::Sand, 770, 800}, {Surface::Mud, 945, 957}, {Surface::Mud, 1160, 1172}};
  t[9].coins = {{20, 6, 5, 0}, {440, 6, 5, 0}, {700, 6, 5, 0}, {960, 5, 4, 0}, {1180, 4, 4, 0}};
  t[9].fireworks = {100, 400, 720, 1000, 1190};
  t[9].boosts = {{30, false}, {560, true}, {820, false}, {1080, false}};

  // Speed and grip are set apart from each other. The seventh and eighth opponents are faster than
  // the sixth, 112 against 108, and boost for longer, but have a grip of 18 against its 20.
  const recipes::OpponentLevel opponent[] = {{100, 20, 4.5f}, {98, 18, 4},  {104, 20, 5}, {102, 19, 4.5f}, {108, 20, 5.5f},
                                             {108, 20, 5.5f},  {112, 18, 6}, {112, 18, 6}, {112, 20, 5.5f}, {116, 20, 6.5f}};
  recipes::finishTheme(t, {0.22f, 0.20f, 0.19f, 1.0f}, {0.18f, 0.17f, 0.18f, 1.0f}, opponent);
  return t;
}
}  // namespace

// The reference stays valid until the program ends, and each call gives the same list.
const std::vector<TrackRecipe>& theme4Tracks() {
  static const std::vector<TrackRecipe> tracks = make();
  return tracks;
}

}  // namespace content
