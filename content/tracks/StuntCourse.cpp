#include "content/tracks/RecipeKit.h"
#include "content/tracks/ThemeTracks.h"

namespace content {
namespace {
using V = engine::Vec2;

// The stunt arena's course: a wide concrete road that winds round the arena past a ramp every few
// seconds, big kickers and split ramps to pick a side of, mud and sand between them.
TrackRecipe make() {
  TrackRecipe c;
  c.name = "StuntCourse";
  c.path = {V(0, 0),     V(0, 150),    V(40, 230),  V(120, 260), V(200, 230), V(230, 150),
            V(230, 0),   V(260, -80), V(340, -100), V(400, -40), V(400, 100), V(390, 230)};
  c.roadWidth = 16.0f;
  c.bumpHeight = 0.1f;
  c.hills = {{560, 2.5f, 50}, {900, 2.0f, 40}};
  // The big kickers come in pairs with a lane down the middle, for whoever would rather not fly.
  c.ramps = {{60, 10, 2.2f},          {130, 12, 2.8f, 5, -5}, {130, 12, 2.8f, 5, 5},   {210, 14, 2.8f},
             {300, 12, 3.0f, 5, -5},  {300, 12, 3.0f, 5, 5},  {380, 14, 2.8f},         {470, 12, 2.8f},
             {640, 14, 3.6f, 5, -5},  {640, 14, 3.6f, 5, 5},  {700, 10, 2.4f},         {860, 12, 2.4f},
             {940, 14, 3.6f, 5, -5},  {940, 14, 3.6f, 5, 5},  {1020, 12, 2.8f, 5, -5}, {1020, 12, 2.8f, 5, 5},
             {1100, 14, 3.4f, 5, -5}, {1100, 14, 3.4f, 5, 5}};
  c.patches = {{Surface::Mud, 255, 268}, {Surface::Mud, 590, 602, -3, 9}, {Surface::Mud, 790, 802},
               {Surface::Mud, 1060, 1070, 4, 8}};
  c.coins = {{20, 6, 5, 0},  {135, 4, 4, -5}, {135, 4, 4, 5}, {385, 5, 4, 0},   {560, 6, 4, 0},
             {945, 5, 4, 5}, {1025, 4, 4, 5}, {1105, 5, 4, -5}};
  c.fireworks = {100, 420, 720, 1000, 1160};
  std::vector<TrackRecipe> one{std::move(c)};
  // Steady rather than fast, with no boosts: the run is against the clock, and the opponent only
  // punishes a run that needs more time.
  const recipes::OpponentLevel opponent[] = {{44, 16, 3}};
  recipes::finishTheme(one, {0.55f, 0.54f, 0.52f, 1.0f}, {0.75f, 0.15f, 0.12f, 1.0f}, opponent);
  return one.front();
}
}  // namespace

const TrackRecipe& stuntCourse() {
  static const TrackRecipe course = make();
  return course;
}

}  // namespace content
