// The second theme's scenery: pine forest for its first five levels, autumn highlands for the rest.
#include "content/build/Builder.h"
#include "content/build/LowPoly.h"
#include "content/scenes/SceneryKit.h"
#include "content/scenes/SceneryShapes.h"
#include "content/scenes/ThemeScenery.h"
#include "content/textures/SurfaceTextures.h"

using namespace engine;

namespace content::scenes {
namespace {

// Pines, autumn trees and log piles carry their colours in their vertices, so one material serves
// them all; only the rocks use a tinted texture.
struct Kit {
  std::vector<std::shared_ptr<Mesh>> pines, autumnTrees, rocks, logs, peaks, hills;
  std::shared_ptr<Material> colours, granite, mountain;
};

// Made once, on the first call from either the scenery or the environment, and holding the shapes
// for both looks, so levels of both kinds share it.
const Kit& kit() {
  static const Kit k = [] {
    Kit out;
    for (unsigned i = 0; i < 4; ++i) out.pines.push_back(shapes::pine(300 + i, false));
    const Vec4 leaves[] = {rgb(214, 112, 34), rgb(190, 52, 30), rgb(232, 182, 46), rgb(150, 160, 52)};
    // Each autumn tree mesh gets one leaf colour, so this count must not exceed the four entries
    // in `leaves`.
    for (unsigned i = 0; i < 4; ++i) out.autumnTrees.push_back(shapes::broadleaf(310 + i, leaves[i]));
    for (unsigned i = 0; i < 3; ++i) out.rocks.push_back(lowpoly::rock(320 + i));
    for (unsigned i = 0; i < 2; ++i) out.logs.push_back(shapes::logPile(330 + i));
    for (unsigned i = 0; i < 4; ++i) out.peaks.push_back(shapes::peak(340 + i, 0.62f, rgb(108, 112, 104)));
    for (unsigned i = 0; i < 4; ++i) out.hills.push_back(shapes::peak(350 + i, 2.0f, rgb(128, 110, 62)));
    out.colours = vertexColoured();
    out.granite = surface(textures::kRock, TextureMapping::WorldBox, 1.0f / 3.0f, rgb(150, 150, 146));
    out.mountain = vertexColoured(0.05f);
    return out;
  }();
  return k;
}

}  // namespace

void buildForestScenery(const TrackRecipe& recipe, const BuiltTrack& track, unsigned seed, bool autumn) {
  levelScenery(track, [recipe, seed, autumn](const BuiltTrack& t, GameObject& scenery) {
    const Kit& k = kit();
    // One generator runs through all the scatter calls in order, so adding, removing or reordering
    // a call shifts whatever is scattered after it. Rocks and log piles are common to both looks
    // but follow different draws.
    std::minstd_rand rng(seed);
    if (autumn) {
      scatter(recipe, t, scenery, rng, {"Tree", k.autumnTrees, k.colours, 80, 5.0f, 230.0f, 7.0f, 12.0f, 3, 9.0f});
      scatter(recipe, t, scenery, rng, {"Pine", k.pines, k.colours, 25, 8.0f, 230.0f, 9.0f, 15.0f, 2, 8.0f});
    } else {
      scatter(recipe, t, scenery, rng, {"Pine", k.pines, k.colours, 95, 5.0f, 230.0f, 9.0f, 17.0f, 4, 9.0f});
    }
    scatter(recipe, t, scenery, rng, {"Rock", k.rocks, k.granite, 24, 6.0f, 200.0f, 1.5f, 4.5f, 3, 4.0f, 0.2f});
    scatter(recipe, t, scenery, rng, {"LogPile", k.logs, k.colours, 8, 3.0f, 14.0f, 3.0f, 4.5f, 1, 0.0f, 0.0f});
  });
}

// Builds the backdrop shared by the given tracks: a floor, then a ring of low, wide hills in
// autumn or taller mountains otherwise. The caller gets the new root object.
GameObject& buildForestEnvironment(const char* name, const std::vector<TrackRecipe>& tracks, bool autumn) {
  const Kit& k = kit();
  GameObject& env = node(name);
  landFloor(env);
  if (autumn)
    ring(env, tracks, 360, {"Hill", k.hills, k.mountain, 16, {160.0f, 260.0f}, {45.0f, 90.0f}});
  else
    ring(env, tracks, 361, {"Mountain", k.peaks, k.mountain, 14, {150.0f, 240.0f}, {110.0f, 180.0f}});
  return env;
}

}  // namespace content::scenes
