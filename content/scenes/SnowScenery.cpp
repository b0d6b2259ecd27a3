// The third theme's scenery: snowy firs, ice and snow-covered boulders under jagged peaks.
#include "content/build/Builder.h"
#include "content/build/LowPoly.h"
#include "content/scenes/SceneryKit.h"
#include "content/scenes/SceneryShapes.h"
#include "content/scenes/ThemeScenery.h"
#include "content/textures/ThemeTextures.h"

using namespace engine;

namespace content::scenes {
namespace {

// The snow theme's shared meshes and materials. Scenery nodes point at these, so changing one
// changes every prop that uses it.
struct Kit {
  std::vector<std::shared_ptr<Mesh>> pines, shards, rocks, peaks;
  std::shared_ptr<Material> colours, ice, snowRock, mountain;
};

const Kit& kit() {
  // Built on the first call and kept for the rest of the run, so all levels and the environment
  // draw from the same few variants.
  static const Kit k = [] {
    Kit out;
    for (unsigned i = 0; i < 4; ++i) out.pines.push_back(shapes::pine(400 + i, true));
    for (unsigned i = 0; i < 3; ++i) out.shards.push_back(shapes::iceShards(410 + i));
    for (unsigned i = 0; i < 3; ++i) out.rocks.push_back(lowpoly::rock(420 + i));
    for (unsigned i = 0; i < 4; ++i) out.peaks.push_back(shapes::peak(430 + i, 0.38f, rgb(92, 98, 118)));
    out.colours = vertexColoured();
    // Ice has a material of its own because its shininess is raised next, which would otherwise
    // change the firs as well.
    out.ice = vertexColoured(0.9f);
    out.ice->setFloat("_Shininess", 64.0f);
    out.snowRock = surface(textures::kSnow, TextureMapping::WorldTop, 1.0f / 3.0f);
    out.mountain = vertexColoured(0.15f);
    return out;
  }();
  return k;
}

}  // namespace

void buildSnowScenery(const TrackRecipe& recipe, const BuiltTrack& track, unsigned seed) {
  // The recipe is copied into the callback, which may run after the caller's reference has gone.
  levelScenery(track, [recipe, seed](const BuiltTrack& t, GameObject& scenery) {
    const Kit& k = kit();
    // One generator feeds all three calls in turn, so changing the firs' count or cluster also
    // moves the ice and rocks.
    std::minstd_rand rng(seed);
    scatter(recipe, t, scenery, rng, {"Pine", k.pines, k.colours, 70, 6.0f, 220.0f, 8.0f, 15.0f, 3, 8.0f});
    scatter(recipe, t, scenery, rng, {"Ice", k.shards, k.ice, 22, 6.0f, 160.0f, 2.0f, 6.5f, 2, 3.0f, 0.2f});
    scatter(recipe, t, scenery, rng, {"Rock", k.rocks, k.snowRock, 26, 6.0f, 200.0f, 1.5f, 5.0f, 3, 4.0f, 0.2f});
  });
}

GameObject& buildSnowEnvironment(const char* name, const std::vector<TrackRecipe>& tracks) {
  const Kit& k = kit();
  GameObject& env = node(name);
  landFloor(env);
  // The fixed seed gives the same peaks for the same tracks; changing a track can move them.
  ring(env, tracks, 440, {"Peak", k.peaks, k.mountain, 18, {120.0f, 220.0f}, {110.0f, 200.0f}});
  return env;
}

}  // namespace content::scenes
