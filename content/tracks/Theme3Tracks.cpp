/*
 * Supplies the third theme's ten tracks, written out as data and built once, when theme3Tracks()
 * is first called. make() gives each recipe its own road, hills, ramps, patches and coins, and
 * finishTheme then works over the whole list to add colours, landing sand and opponents. Its sand
 * is worked out from the ramps and appended to the patches, so both must be final before that
 * call.
 */
#include "content/tracks/RecipeKit.h"
#include "content/tracks/ThemeTracks.h"

namespace content {
namespace {
using V = engine::Vec2;

// Mountain-pass tracks: narrower packed-snow roads, drifts to plough through, slush in the hollows,
// steep ridges and hairpins climbing to the summit.
std::vector<TrackRecipe> make() {
  std::vector<TrackRecipe> t(10);

  t[0].name = "Track21_FirstSnow";
  t[0].path = {V(0, 0), V(0, 80), V(-30, 150), V(-20, 230), V(20, 300), V(30, 380), V(0, 450), V(0, 520)};
  // Set on each track, or the recipe's default would apply. The width never grows from one track
  // to the next: it goes from 13.5 here down to 12 on the last.
  t[0].roadWidth = 13.5f;
  t[0].hills = {{120, 2.0f, 50}, {350, 2.0f, 50}};
  t[0].ramps = {{200, 10, 2.0f}, {450, 12, 2.4f}};
  // The landing strips finishTheme adds, here 205 to 230 and 455 to 480, stay off the mud on all
  // ten tracks. Keep it so when moving either, as mud takes most of a truck's speed within ten
  // metres.
  t[0].patches = {{Surface::Sand, 60, 90}, {Surface::Sand, 270, 300, -2, 9}, {Surface::Mud, 380, 392}};
  t[0].coins = {{30, 6, 5, 0}, {240, 6, 5, 2}, {470, 6, 5, 0}};
  t[0].fireworks = {140, 330, 520};
  t[0].boosts = {{100, false}};

  t[1].name = "Track22_IcyRidge";
  t[1].path = {V(0, 0), V(15, 90), V(-15, 180), V(15, 270), V(-15, 360), V(15, 450), V(0, 560)};
  t[1].roadWidth = 13.0f;
  t[1].hills = {{60, 3.0f, 50}, {150, 3.5f, 60}, {240, 4.0f, 60}, {330, 3.5f, 60}, {420, 3.0f, 50}};
  t[1].ramps = {{520, 12, 2.6f}};
  t[1].patches = {{Surface::Sand, 190, 215}, {Surface::Mud, 270, 282}, {Surface::Sand, 380, 400}};
  // Each run starts 5 before one of the five hills, 55 for 60 up to 415 for 420, so the two lists
  // change together.
  t[1].coins = {{55, 4, 4, 0}, {145, 4, 4, 0}, {235, 4, 4, 0}, {325, 4, 4, 0}, {415, 4, 4, 0}};
  t[1].fireworks = {100, 300, 560};
  t[1].boosts = {{20, false}};

  t[2].name = "Track23_GlacierHairpin";
  t[2].path = {V(0, 0), V(0, 130), V(30, 180), V(80, 190), V(110, 150), V(115, 80), V(150, 40), V(200, 60),
               V(215, 130), V(205, 230), V(190, 320)};
  t[2].roadWidth = 13.0f;
  t[2].hills = {{60, 2.0f, 40}, {330, 2.0f, 40}};
  t[2].ramps = {{120, 10, 2.2f}, {560, 12, 2.4f}, {680, 12, 2.6f}};
  t[2].patches = {{Surface::Sand, 180, 210}, {Surface::Mud, 300, 312}, {Surface::Sand, 400, 430}, {Surface::Mud, 620, 632}};
  t[2].coins = {{20, 8, 5, 0}, {330, 6, 5, 0}, {590, 6, 5, 0}};
  t[2].fireworks = {100, 360, 720};
  t[2].boosts = {{200, true}, {500, false}};

  t[3].name = "Track24_DriftFields";
  t[3].path = {V(0, 0), V(-20, 90), V(20, 180), V(-20, 270), V(20, 360), V(-20, 450), V(0, 540), V(0, 620)};
  t[3].roadWidth = 13.0f;
  t[3].bumpHeight = 0.5f;
  t[3].hills = {{140, 1.5f, 50}, {350, 2.0f, 60}};
  t[3].ramps = {{610, 12, 2.6f}};
  // The gaps between patches shrink to 18, from 212 to 230. The only landing strip, 615 to 640,
  // starts 35 after the last patch.
  t[3].patches = {{Surface::Sand, 40, 80},   {Surface::Sand, 120, 160}, {Surface::Mud, 200, 212}, {Surface::Sand, 230, 260},
                  {Surface::Sand, 320, 360}, {Surface::Sand, 430, 470}, {Surface::Sand, 540, 580}};
  t[3].coins = {{60, 8, 5, -3}, {180, 8, 5, 3}, {400, 6, 5, 0}};
  t[3].fireworks = {100, 300, 500, 650};
  t[3].boosts = {{100, false}, {500, false}};

  t[4].name = "Track25_FrozenJumps";
  t[4].path = {V(0, 0), V(0, 130), V(-25, 260), V(0, 390), V(25, 520), V(0, 650)};
  t[4].roadWidth = 13.0f;
  t[4].bumpHeight = 0.15f;
  t[4].ramps = {{80, 10, 2.2f}, {170, 12, 2.4f}, {260, 12, 2.6f}, {360, 14, 2.8f}, {460, 14, 3.0f}, {560, 14, 3.0f}};
  t[4].patches = {{Surface::Mud, 215, 227}};
  t[4].coins = {{85, 5, 4, 0}, {175, 5, 4, 0}, {265, 5, 4, 0}, {365, 5, 4, 0}, {465, 5, 4, 0}, {565, 5, 4, 0}};
  t[4].fireworks = {40, 220, 420, 640};
  // Each boost lies 50 before a ramp: 30 for 80, 310 for 360 and 510 for 560.
  t[4].boosts = {{30, false}, {310, false}, {510, false}};

  t[5].name = "Track26_SlushValley";
  t[5].path = {V(0, 0), V(0, 70), V(50, 120), V(60, 200), V(20, 260), V(-40, 290), V(-70, 360), V(-50, 440),
               V(0, 480), V(40, 550), V(30, 630), V(0, 690)};
  t[5].roadWidth = 12.5f;
  t[5].hills = {{150, 1.5f, 40}, {550, 2.0f, 40}};
  t[5].ramps = {{188, 12, 2.4f}, {480, 12, 2.6f}, {720, 12, 2.6f}};
  // The mud leaves room to regain speed before a ramp. The closest case is the patch that ends at
  // 434, 46 before the ramp at 480.
  t[5].patches = {{Surface::Mud, 100, 112}, {Surface::Mud, 240, 254}, {Surface::Sand, 300, 330}, {Surface::Mud, 420, 434},
                  {Surface::Mud, 610, 622}, {Surface::Mud, 760, 772}};
  t[5].coins = {{20, 6, 5, 0}, {260, 6, 5, -2}, {500, 6, 5, 0}, {780, 6, 5, 0}};
  t[5].fireworks = {150, 400, 650, 800};
  t[5].boosts = {{380, true}, {600, false}};

  t[6].name = "Track27_AvalancheRun";
  t[6].path = {V(0, 0), V(10, 100), V(-20, 200), V(10, 300), V(-20, 400), V(10, 500), V(-10, 600), V(0, 700)};
  t[6].roadWidth = 12.5f;
  t[6].bumpHeight = 0.4f;
  t[6].hills = {{60, 2.0f, 40}, {250, 4.0f, 70}, {370, 3.5f, 60}, {480, 4.0f, 60}, {630, 2.2f, 60}};
  t[6].ramps = {{150, 12, 2.6f}, {560, 14, 2.8f}};
  t[6].patches = {{Surface::Mud, 200, 212}, {Surface::Sand, 300, 330}, {Surface::Sand, 425, 445}, {Surface::Mud, 680, 692}};
  // The last four runs start 5 before a hill. The first starts 15 past its hill, at 75 for the one
  // at 60.
  t[6].coins = {{75, 4, 4, 0}, {245, 4, 4, 0}, {365, 4, 4, 0}, {475, 4, 4, 0}, {625, 4, 4, 0}};
  t[6].fireworks = {100, 350, 700};
  t[6].boosts = {{20, false}, {520, false}};

  t[7].name = "Track28_SummitSwitchbacks";
  // Positions follow the road through the hairpins, so they reach 1060 while no point has y above
  // 580. By straight-line sums the first three ramps fall near the end of the long legs across the
  // map: 286 on the leg from about 208 to 309, 500 on 415 to 526, and 720 on 633 to 733. Moving a
  // point before a ramp can push it into a bend.
  t[7].path = {V(0, 0),    V(0, 50),   V(50, 80),  V(80, 120),  V(50, 160),  V(-50, 170), V(-90, 210), V(-60, 250), V(50, 260),
               V(90, 300), V(60, 340), V(-40, 350), V(-80, 390), V(-50, 430), V(20, 450),  V(30, 520),  V(0, 580)};
  t[7].roadWidth = 12.5f;
  t[7].hills = {{240, 2.5f, 50}, {670, 2.5f, 50}};
  t[7].ramps = {{286, 12, 2.4f}, {500, 12, 2.6f}, {720, 12, 2.6f}, {988, 12, 2.4f}};
  t[7].patches = {{Surface::Mud, 120, 132}, {Surface::Sand, 430, 450}, {Surface::Mud, 560, 572},
                  {Surface::Sand, 900, 920}, {Surface::Mud, 940, 952}};
  t[7].coins = {{20, 8, 5, 0}, {440, 6, 5, 0}, {680, 6, 5, 0}, {1030, 6, 5, 0}};
  t[7].fireworks = {230, 530, 800, 1060};
  t[7].boosts = {{10, true}, {450, false}, {870, false}};

  t[8].name = "Track29_LongWinter";
  t[8].path = {V(0, 0), V(0, 130), V(60, 230), V(50, 350), V(-30, 430), V(-80, 540), V(-40, 650), V(10, 720), V(0, 800)};
  t[8].roadWidth = 12.5f;
  t[8].bumpHeight = 0.45f;
  t[8].hills = {{150, 2.5f, 80}, {450, 3.0f, 80}, {700, 3.0f, 70}};
  t[8].ramps = {{246, 12, 2.6f}, {550, 14, 2.8f}, {760, 14, 3.0f}};
  t[8].patches = {{Surface::Sand, 320, 360}, {Surface::Mud, 400, 414}, {Surface::Sand, 620, 660}, {Surface::Mud, 840, 852}};
  t[8].coins = {{40, 8, 6, 0}, {280, 8, 6, 2}, {590, 8, 6, -2}, {800, 6, 5, 0}};
  t[8].fireworks = {100, 340, 600, 870};
  t[8].boosts = {{60, false}, {480, false}};

  t[9].name = "Track30_FrozenFinale";
  t[9].path = {V(0, 0),   V(0, 80),    V(60, 130),  V(90, 210),  V(50, 280),  V(-40, 300), V(-100, 360),
               V(-90, 450), V(-20, 490), V(50, 540), V(70, 620), V(30, 690), V(-10, 760), V(0, 800)};
  t[9].roadWidth = 12.0f;
  t[9].bumpHeight = 0.35f;
  t[9].hills = {{40, 2.0f, 40}, {300, 2.5f, 50}, {670, 3.0f, 60}, {940, 2.5f, 50}};
  // The second and third ramps are the closest pair. Landing sand for the one at 386 ends at 416,
  // which leaves 32 before the next at 448.
  t[9].ramps = {{122, 10, 2.2f}, {386, 12, 2.4f}, {448, 12, 2.6f}, {720, 14, 2.8f}, {876, 12, 2.6f}, {986, 12, 2.6f}};
  t[9].patches = {{Surface::Sand, 200, 230}, {Surface::Mud, 280, 292}, {Surface::Sand, 560, 590},
                  {Surface::Mud, 600, 612}, {Surface::Mud, 920, 932}};
  t[9].coins = {{20, 6, 5, 0}, {400, 6, 5, 0}, {650, 6, 5, 0}, {860, 5, 4, 0}, {1010, 5, 4, 0}};
  t[9].fireworks = {90, 320, 610, 820, 1040};
  t[9].boosts = {{30, false}, {520, true}, {760, false}};

  // The table isn't sorted: the fourth and eighth rows fall below the row before them in both top
  // speed and grip. Rows are matched by order, so move a row with its track.
  const recipes::OpponentLevel opponent[] = {{88, 16, 3.5f}, {90, 16, 3.5f}, {96, 18, 4.5f}, {94, 17, 4},  {100, 20, 5},
                                             {102, 20, 5},   {104, 20, 5},   {102, 18, 5},   {104, 20, 5}, {108, 20, 6}};
  recipes::finishTheme(t, {0.86f, 0.89f, 0.94f, 1.0f}, {0.60f, 0.76f, 0.88f, 1.0f}, opponent);
  return t;
}
}  // namespace

// The first call pays for building all ten recipes; later calls only return the reference.
const std::vector<TrackRecipe>& theme3Tracks() {
  static const std::vector<TrackRecipe> tracks = make();
  return tracks;
}

}  // namespace content
