/*
 * Builds the ten tracks of the first theme as plain data and hands them out by reference. make()
 * fills each recipe by its index, then one loop turns zones on and appends landing sand for the
 * ramps, and a second copies in the opponent table. The sand loop has to follow the recipes,
 * because a later assignment to patches would throw away what it appended. The list is built on
 * the first call to theme1Tracks() and shared by later ones.
 */
#include "content/tracks/Theme1Tracks.h"

namespace content {
namespace {
using V = engine::Vec2;

std::vector<TrackRecipe> make() {
  std::vector<TrackRecipe> t(10);

  t[0].name = "Track1_DustyStart";
  t[0].path = {V(0, 0), V(0, 60), V(20, 120), V(10, 180), V(-20, 240), V(-10, 300), V(0, 350)};
  t[0].hills = {{90, 1.5f, 40}, {260, 1.2f, 36}};
  // The loop at the end adds sand from 155 to 180 for this ramp, short of the patch at 200. On all
  // ten tracks these strips keep clear of the mud, so check that when moving a ramp.
  t[0].ramps = {{150, 10, 1.8f, 0, 0}};
  t[0].patches = {{Surface::Sand, 200, 230}};
  t[0].coins = {{40, 6, 5, 0}, {280, 5, 5, 2}};
  t[0].fireworks = {120, 320};
  t[0].introTruck = true;
  // Appended because patches is already set; a second assignment would drop the sand at 200 to
  // 230.
  t[0].patches.push_back({Surface::Mud, 28, 42, 4.8f, 4.4f});
  t[0].props = {{58, -5.2f, PropKind::Crate}, {63, 5.2f, PropKind::Barrel}, {232, -5.0f, PropKind::Fence}, {238, 5.0f, PropKind::Crate}};
  // A Coin shot starts 4 to 6 before a run of coins, here 274 for the run at 280, so the two must
  // move together. The one exception is the shot at 84 on the sixth track, which looks at mud.
  t[0].shots = {{20, Shot::Top, 60}, {274, Shot::Coin}};

  t[1].name = "Track2_CanyonRun";
  t[1].path = {V(0, 0), V(0, 50), V(30, 110), V(70, 170), V(80, 240), V(50, 310), V(30, 380), V(30, 420)};
  t[1].hills = {{60, 2.0f, 50}, {200, 2.5f, 60}, {330, 1.5f, 40}};
  t[1].ramps = {{130, 10, 2.0f, 0, -2}, {280, 12, 2.4f, 0, 2}};
  t[1].coins = {{30, 5, 6, 0}, {180, 6, 5, -3}, {350, 6, 5, 3}};
  t[1].fireworks = {100, 250, 400};
  t[1].patches = {{Surface::Mud, 226, 240, 4.5f, 5}};
  t[1].props = {{88, 5.5f, PropKind::Barrel}, {94, -5.5f, PropKind::Crate}, {320, -5.0f, PropKind::Fence}};
  // Shots are listed by rising position on every track. Top, Down and Suspension carry a third
  // value, which lies past the first and before the next shot, if there is one: here 362 to 398.
  // Jump and Coin leave it at its default.
  t[1].shots = {{200, Shot::Jump}, {345, Shot::Coin}, {362, Shot::Top, 398}};

  t[2].name = "Track3_HairpinHills";
  t[2].path = {V(0, 0), V(0, 80), V(60, 120), V(80, 160), V(40, 190), V(-40, 200), V(-80, 240), V(-60, 290),
               V(0, 320), V(30, 380), V(20, 430)};
  t[2].hills = {{40, 1.8f, 40}, {300, 2.2f, 50}};
  t[2].ramps = {{360, 10, 2.0f, 0, 0}};
  t[2].patches = {{Surface::Sand, 250, 275, -2, 10}};
  t[2].coins = {{20, 8, 5, 0}, {320, 6, 5, 0}};
  t[2].fireworks = {90, 420};
  t[2].boosts = {{100, true}};
  t[2].patches.push_back({Surface::Mud, 126, 140, -4.0f, 6});
  t[2].props = {{200, -5.0f, PropKind::Crate}, {205, 5.0f, PropKind::Barrel}, {283, 5.0f, PropKind::Crate}};
  // A Jump shot takes the position of a hill, not of a ramp: 300 here is the second hill, while
  // the ramp is at 360. Every Jump in this file matches a hill of its own track.
  t[2].shots = {{16, Shot::Coin}, {60, Shot::Top, 95}, {300, Shot::Jump}};

  t[3].name = "Track4_SandSea";
  t[3].path = {V(0, 0), V(-10, 70), V(10, 140), V(-15, 210), V(15, 280), V(-5, 350), V(0, 420)};
  t[3].bumpHeight = 0.45f;
  t[3].hills = {{100, 1.5f, 60}, {180, 2.0f, 50}, {300, 1.8f, 60}};
  t[3].patches = {{Surface::Sand, 50, 90}, {Surface::Sand, 150, 200}, {Surface::Sand, 260, 320}, {Surface::Sand, 370, 400}};
  t[3].ramps = {{240, 10, 2.0f, 0, 0}};
  t[3].coins = {{60, 8, 5, -3}, {160, 8, 5, 3}, {330, 6, 5, 0}};
  t[3].fireworks = {140, 300, 410};
  t[3].boosts = {{110, false}};
  t[3].patches.push_back({Surface::Mud, 113, 127, 4.0f, 6});
  t[3].props = {{135, -5.0f, PropKind::Barrel}, {140, 5.0f, PropKind::Barrel}, {405, -5.0f, PropKind::Fence}};
  t[3].shots = {{155, Shot::Coin}, {205, Shot::Down, 228}, {300, Shot::Jump}};

  t[4].name = "Track5_JumpValley";
  t[4].path = {V(0, 0), V(0, 100), V(15, 200), V(0, 300), V(-15, 400), V(0, 460)};
  t[4].bumpHeight = 0.15f;
  t[4].ramps = {{80, 10, 1.8f, 0, 0}, {170, 12, 2.0f, 0, 0}, {255, 12, 2.2f, 0, 0}, {340, 14, 2.4f, 0, 0}};
  t[4].coins = {{90, 5, 4, 0}, {175, 5, 4, 0}, {265, 5, 4, 0}, {355, 5, 4, 0}};
  t[4].fireworks = {60, 200, 380, 450};
  // Both boosts lie 40 before a ramp, at 80 and 340, so a moved ramp needs its boost moved too.
  t[4].boosts = {{40, false}, {300, false}};
  t[4].introTruck = true;
  t[4].patches = {{Surface::Mud, 403, 417, -4.0f, 6}};
  t[4].props = {{120, -5.5f, PropKind::Crate}, {125, 5.5f, PropKind::Crate}, {300, -5.5f, PropKind::Barrel}, {425, 5.5f, PropKind::Fence}};
  t[4].shots = {{15, Shot::Top, 55}, {428, Shot::Suspension, 448}};

  t[5].name = "Track6_MudFlats";
  t[5].path = {V(0, 0), V(0, 60), V(-40, 110), V(-50, 170), V(-10, 220), V(40, 260), V(50, 320), V(10, 370), V(0, 420)};
  // The sand at 280 begins just where the landing strip of the ramp at 250 ends, so loose ground
  // runs on from 255 to 310.
  t[5].patches = {{Surface::Mud, 78, 92}, {Surface::Mud, 192, 212, 3, 8}, {Surface::Sand, 280, 310}, {Surface::Mud, 345, 358}};
  t[5].hills = {{140, 1.2f, 40}, {300, 1.6f, 40}};
  t[5].ramps = {{250, 10, 2.0f, 0, 0}};
  t[5].coins = {{20, 6, 5, 0}, {230, 6, 5, -2}, {380, 6, 5, 0}};
  t[5].fireworks = {150, 410};
  t[5].props = {{120, -5.0f, PropKind::Fence}, {125, 5.0f, PropKind::Crate}, {322, 5.0f, PropKind::Barrel}};
  t[5].shots = {{16, Shot::Coin}, {84, Shot::Coin}, {140, Shot::Jump}, {368, Shot::Down, 380}};  // a slow look at the first mud

  t[6].name = "Track7_RidgeRider";
  t[6].path = {V(0, 0), V(10, 80), V(-10, 160), V(20, 240), V(-20, 320), V(0, 400), V(0, 440)};
  t[6].hills = {{60, 3.0f, 50}, {180, 3.5f, 60}, {270, 4.0f, 70}, {360, 3.0f, 50}};
  t[6].ramps = {{215, 12, 2.4f, 0, 0}};
  // Each run of coins starts 5 before a hill's position, such as 55 for the hill at 60.
  t[6].coins = {{55, 4, 4, 0}, {175, 4, 4, 0}, {265, 4, 4, 0}, {355, 4, 4, 0}};
  t[6].fireworks = {100, 300, 430};
  t[6].boosts = {{20, false}};
  t[6].patches = {{Surface::Mud, 404, 416}};
  t[6].props = {{120, -5.0f, PropKind::Crate}, {125, 5.0f, PropKind::Barrel}, {322, 5.0f, PropKind::Fence}};
  t[6].shots = {{60, Shot::Jump}, {170, Shot::Coin}, {360, Shot::Jump}};

  t[7].name = "Track8_SnakeTrail";
  t[7].path = {V(0, 0), V(0, 40), V(20, 85), V(-20, 135), V(20, 185), V(-20, 235), V(20, 285), V(-20, 335),
               V(0, 385), V(0, 435)};
  t[7].hills = {{200, 1.5f, 50}};
  t[7].ramps = {{400, 10, 2.2f, 0, 0}};
  t[7].patches = {{Surface::Sand, 150, 170}, {Surface::Mud, 303, 315}};
  t[7].coins = {{60, 5, 5, 0}, {200, 5, 5, 0}, {340, 5, 5, 0}};
  t[7].fireworks = {110, 260, 420};
  t[7].boosts = {{20, true}};
  t[7].props = {{100, -5.0f, PropKind::Crate}, {105, 5.0f, PropKind::Crate}, {245, -5.0f, PropKind::Barrel}, {250, 5.0f, PropKind::Fence}};
  t[7].shots = {{55, Shot::Coin}, {130, Shot::Top, 190}, {335, Shot::Coin}};

  t[8].name = "Track9_LongHaul";
  t[8].path = {V(0, 0), V(0, 120), V(40, 220), V(60, 320), V(20, 420), V(-30, 500), V(-20, 560)};
  t[8].hills = {{150, 2.0f, 80}, {380, 2.5f, 80}};
  t[8].ramps = {{260, 12, 2.4f, 0, 0}, {470, 12, 2.6f, 0, 0}};
  t[8].patches = {{Surface::Sand, 320, 360}};
  t[8].coins = {{40, 8, 6, 0}, {200, 8, 6, 2}, {420, 8, 6, -2}};
  t[8].fireworks = {100, 300, 500, 550};
  t[8].boosts = {{60, false}, {330, false}};
  t[8].introTruck = true;
  t[8].patches.push_back({Surface::Mud, 178, 190});
  t[8].props = {{120, -5.5f, PropKind::Barrel}, {125, 5.5f, PropKind::Crate}, {400, -5.0f, PropKind::Fence}, {405, 5.0f, PropKind::Crate}};
  t[8].shots = {{150, Shot::Jump}, {415, Shot::Coin}, {520, Shot::Suspension, 540}};

  t[9].name = "Track10_GrandFinale";
  t[9].path = {V(0, 0), V(0, 70), V(50, 120), V(70, 190), V(20, 240), V(-50, 260), V(-70, 330), V(-30, 400),
               V(20, 450), V(20, 520)};
  t[9].bumpHeight = 0.35f;
  t[9].hills = {{50, 2.0f, 40}, {210, 2.5f, 50}, {420, 2.0f, 50}};
  t[9].ramps = {{100, 10, 2.2f, 0, 0}, {300, 12, 2.6f, 0, 0}, {480, 14, 3.0f, 0, 0}};
  t[9].patches = {{Surface::Sand, 150, 180}, {Surface::Mud, 355, 368}};
  t[9].coins = {{20, 6, 5, 0}, {190, 6, 5, 0}, {380, 6, 5, 0}, {490, 5, 4, 0}};
  t[9].fireworks = {80, 230, 400, 510};
  t[9].boosts = {{30, false}, {440, true}};
  t[9].props = {{60, -5.0f, PropKind::Crate}, {65, 5.0f, PropKind::Crate}, {250, -5.0f, PropKind::Fence}, {255, 5.0f, PropKind::Barrel}, {440, -5.0f, PropKind::Crate}};
  t[9].shots = {{150, Shot::Top, 190}, {210, Shot::Jump}, {376, Shot::Coin}};

  // Mud holds a truck hard (it loses most of its speed within ten metres), so its patches are short;
  // on the first five tracks they lie to one side, where the line round them is the faster one.
  // Every ramp lands on sand, where the landing is felt.
  for (auto& track : t) {
    track.zones = true;
    // Unlike recipes::landRampsOnSand this passes no width, so a strip follows its ramp's lateral
    // but keeps the patch's default width.
    for (const Ramp& r : track.ramps) track.patches.push_back({Surface::Sand, r.at + 5.0f, r.at + 30.0f, r.lateral});
  }

  // The opponent: within reach on the first tracks, harder on each one after. Top speed and bend grip
  // rise together; the later tracks' boosts last longer.
  const struct {
    float topSpeed, cornerGrip, boostSeconds;
  } opponent[] = {{60, 10, 3}, {70, 12, 3}, {74, 13, 3}, {78, 14, 3}, {80, 15, 3},
                  {84, 16, 3.5f}, {86, 17, 4}, {90, 18, 4}, {94, 19, 4.5f}, {97, 20, 5}};
  // Row i belongs to track i. The loop is bounded by the tracks, not the table, so an eleventh
  // track needs an eleventh row, or the read runs past the array.
  for (std::size_t i = 0; i < t.size(); ++i) {
    t[i].opponentTopSpeed = opponent[i].topSpeed;
    t[i].opponentCornerGrip = opponent[i].cornerGrip;
    t[i].opponentBoostSeconds = opponent[i].boostSeconds;
  }
  return t;
}
}  // namespace

// The static is built once, even when threads race to make the first call, and lives to the end of
// the program, so callers may keep the reference.
const std::vector<TrackRecipe>& theme1Tracks() {
  static const std::vector<TrackRecipe> tracks = make();
  return tracks;
}

}  // namespace content
