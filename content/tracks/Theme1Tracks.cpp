#include "content/tracks/Theme1Tracks.h"

namespace content {
namespace {
using V = engine::Vec2;

std::vector<TrackRecipe> make() {
  std::vector<TrackRecipe> t(10);

  t[0].name = "Track1_DustyStart";
  t[0].path = {V(0, 0), V(0, 60), V(20, 120), V(10, 180), V(-20, 240), V(-10, 300), V(0, 350)};
  t[0].hills = {{90, 1.5f, 40}, {260, 1.2f, 36}};
  t[0].ramps = {{150, 10, 1.8f, 0, 0}};
  t[0].patches = {{Surface::Sand, 200, 230}};
  t[0].coins = {{40, 6, 5, 0}, {280, 5, 5, 2}};
  t[0].fireworks = {120, 320};

  t[1].name = "Track2_CanyonRun";
  t[1].path = {V(0, 0), V(0, 50), V(30, 110), V(70, 170), V(80, 240), V(50, 310), V(30, 380), V(30, 420)};
  t[1].hills = {{60, 2.0f, 50}, {200, 2.5f, 60}, {330, 1.5f, 40}};
  t[1].ramps = {{130, 10, 2.0f, 0, -2}, {280, 12, 2.4f, 0, 2}};
  t[1].coins = {{30, 5, 6, 0}, {180, 6, 5, -3}, {350, 6, 5, 3}};
  t[1].fireworks = {100, 250, 400};

  t[2].name = "Track3_HairpinHills";
  t[2].path = {V(0, 0), V(0, 80), V(60, 120), V(80, 160), V(40, 190), V(-40, 200), V(-80, 240), V(-60, 290),
               V(0, 320), V(30, 380), V(20, 430)};
  t[2].hills = {{40, 1.8f, 40}, {300, 2.2f, 50}};
  t[2].ramps = {{360, 10, 2.0f, 0, 0}};
  t[2].patches = {{Surface::Sand, 250, 275, -2, 10}};
  t[2].coins = {{20, 8, 5, 0}, {320, 6, 5, 0}};
  t[2].fireworks = {90, 420};
  t[2].boosts = {{100, true}};

  t[3].name = "Track4_SandSea";
  t[3].path = {V(0, 0), V(-10, 70), V(10, 140), V(-15, 210), V(15, 280), V(-5, 350), V(0, 420)};
  t[3].bumpHeight = 0.45f;
  t[3].hills = {{100, 1.5f, 60}, {180, 2.0f, 50}, {300, 1.8f, 60}};
  t[3].patches = {{Surface::Sand, 50, 90}, {Surface::Sand, 150, 200}, {Surface::Sand, 260, 320}, {Surface::Sand, 370, 400}};
  t[3].ramps = {{240, 10, 2.0f, 0, 0}};
  t[3].coins = {{60, 8, 5, -3}, {160, 8, 5, 3}, {330, 6, 5, 0}};
  t[3].fireworks = {140, 300, 410};
  t[3].boosts = {{110, false}};

  t[4].name = "Track5_JumpValley";
  t[4].path = {V(0, 0), V(0, 100), V(15, 200), V(0, 300), V(-15, 400), V(0, 460)};
  t[4].bumpHeight = 0.15f;
  t[4].ramps = {{80, 10, 1.8f, 0, 0}, {170, 12, 2.0f, 0, 0}, {255, 12, 2.2f, 0, 0}, {340, 14, 2.4f, 0, 0}};
  t[4].coins = {{90, 5, 4, 0}, {175, 5, 4, 0}, {265, 5, 4, 0}, {355, 5, 4, 0}};
  t[4].fireworks = {60, 200, 380, 450};
  t[4].boosts = {{40, false}, {300, false}};

  t[5].name = "Track6_MudFlats";
  t[5].path = {V(0, 0), V(0, 60), V(-40, 110), V(-50, 170), V(-10, 220), V(40, 260), V(50, 320), V(10, 370), V(0, 420)};
  t[5].patches = {{Surface::Mud, 70, 100}, {Surface::Mud, 190, 215, 3, 8}, {Surface::Sand, 280, 310}, {Surface::Mud, 340, 365}};
  t[5].hills = {{140, 1.2f, 40}, {300, 1.6f, 40}};
  t[5].ramps = {{250, 10, 2.0f, 0, 0}};
  t[5].coins = {{20, 6, 5, 0}, {230, 6, 5, -2}, {380, 6, 5, 0}};
  t[5].fireworks = {150, 410};

  t[6].name = "Track7_RidgeRider";
  t[6].path = {V(0, 0), V(10, 80), V(-10, 160), V(20, 240), V(-20, 320), V(0, 400), V(0, 440)};
  t[6].hills = {{60, 3.0f, 50}, {180, 3.5f, 60}, {270, 4.0f, 70}, {360, 3.0f, 50}};
  t[6].ramps = {{215, 12, 2.4f, 0, 0}};
  t[6].coins = {{55, 4, 4, 0}, {175, 4, 4, 0}, {265, 4, 4, 0}, {355, 4, 4, 0}};
  t[6].fireworks = {100, 300, 430};
  t[6].boosts = {{20, false}};

  t[7].name = "Track8_SnakeTrail";
  t[7].path = {V(0, 0), V(0, 40), V(20, 85), V(-20, 135), V(20, 185), V(-20, 235), V(20, 285), V(-20, 335),
               V(0, 385), V(0, 435)};
  t[7].hills = {{200, 1.5f, 50}};
  t[7].ramps = {{400, 10, 2.2f, 0, 0}};
  t[7].patches = {{Surface::Sand, 150, 170}, {Surface::Mud, 300, 320}};
  t[7].coins = {{60, 5, 5, 0}, {200, 5, 5, 0}, {340, 5, 5, 0}};
  t[7].fireworks = {110, 260, 420};
  t[7].boosts = {{20, true}};

  t[8].name = "Track9_LongHaul";
  t[8].path = {V(0, 0), V(0, 120), V(40, 220), V(60, 320), V(20, 420), V(-30, 500), V(-20, 560)};
  t[8].hills = {{150, 2.0f, 80}, {380, 2.5f, 80}};
  t[8].ramps = {{260, 12, 2.4f, 0, 0}, {470, 12, 2.6f, 0, 0}};
  t[8].patches = {{Surface::Sand, 320, 360}};
  t[8].coins = {{40, 8, 6, 0}, {200, 8, 6, 2}, {420, 8, 6, -2}};
  t[8].fireworks = {100, 300, 500, 550};
  t[8].boosts = {{60, false}, {330, false}};

  t[9].name = "Track10_GrandFinale";
  t[9].path = {V(0, 0), V(0, 70), V(50, 120), V(70, 190), V(20, 240), V(-50, 260), V(-70, 330), V(-30, 400),
               V(20, 450), V(20, 520)};
  t[9].bumpHeight = 0.35f;
  t[9].hills = {{50, 2.0f, 40}, {210, 2.5f, 50}, {420, 2.0f, 50}};
  t[9].ramps = {{100, 10, 2.2f, 0, 0}, {300, 12, 2.6f, 0, 0}, {480, 14, 3.0f, 0, 0}};
  t[9].patches = {{Surface::Sand, 150, 180}, {Surface::Mud, 350, 375}};
  t[9].coins = {{20, 6, 5, 0}, {190, 6, 5, 0}, {380, 6, 5, 0}, {490, 5, 4, 0}};
  t[9].fireworks = {80, 230, 400, 510};
  t[9].boosts = {{30, false}, {440, true}};

  // The opponent: within reach on the first tracks, harder on each one after. Top speed and bend grip
  // rise together; the later tracks' boosts last longer.
  const struct {
    float topSpeed, cornerGrip, boostSeconds;
  } opponent[] = {{60, 10, 3}, {70, 12, 3}, {74, 13, 3}, {78, 14, 3}, {80, 15, 3},
                  {84, 16, 3.5f}, {86, 17, 4}, {90, 18, 4}, {94, 19, 4.5f}, {97, 20, 5}};
  for (std::size_t i = 0; i < t.size(); ++i) {
    t[i].opponentTopSpeed = opponent[i].topSpeed;
    t[i].opponentCornerGrip = opponent[i].cornerGrip;
    t[i].opponentBoostSeconds = opponent[i].boostSeconds;
  }
  return t;
}
}  // namespace

const std::vector<TrackRecipe>& theme1Tracks() {
  static const std::vector<TrackRecipe> tracks = make();
  return tracks;
}

}  // namespace content
