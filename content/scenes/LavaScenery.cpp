// The fourth theme's scenery, each level with all of its own: nothing is moved between them.
#include "content/build/Builder.h"
#include "content/build/LowPoly.h"
#include "content/scenes/SceneryKit.h"
#include "content/scenes/SceneryShapes.h"
#include "content/scenes/ThemeScenery.h"
#include "content/textures/ThemeTextures.h"

using namespace engine;

namespace content::scenes {
namespace {

struct Kit {
  std::vector<std::shared_ptr<Mesh>> columns, deadTrees, rocks, volcanoes, pools;
  std::shared_ptr<Material> colours, basalt, lava;
};

const Kit& kit() {
  static const Kit k = [] {
    Kit out;
    for (unsigned i = 0; i < 3; ++i) out.columns.push_back(shapes::basaltColumns(500 + i));
    for (unsigned i = 0; i < 3; ++i) out.deadTrees.push_back(shapes::deadTree(510 + i));
    for (unsigned i = 0; i < 3; ++i) out.rocks.push_back(lowpoly::rock(520 + i));
    for (unsigned i = 0; i < 3; ++i) out.volcanoes.push_back(shapes::volcano(530 + i));
    out.pools.push_back(Mesh::cylinder(0.5f, 1.0f, 14));
    out.colours = vertexColoured(0.2f);
    out.basalt = surface(textures::kBasalt, TextureMapping::WorldBox, 1.0f / 3.0f);
    // Lava glows: unlit, so neither the dusk nor the shadows dim it.
    out.lava = unlit(rgb(255, 120, 30));
    return out;
  }();
  return k;
}

}  // namespace

void buildLavaScenery(const TrackRecipe& recipe, const BuiltTrack& track, unsigned seed) {
  GameObject* scenery = levelScenery(track, [recipe, seed](const BuiltTrack& t, GameObject& scenery) {
    const Kit& k = kit();
    std::minstd_rand rng(seed);
    scatter(recipe, t, scenery, rng, {"Basalt", k.columns, k.colours, 40, 6.0f, 210.0f, 3.0f, 9.0f, 3, 5.0f, 0.3f});
    scatter(recipe, t, scenery, rng, {"DeadTree", k.deadTrees, k.colours, 30, 5.0f, 180.0f, 5.0f, 9.0f, 2, 6.0f});
    scatter(recipe, t, scenery, rng, {"Rock", k.rocks, k.basalt, 24, 6.0f, 200.0f, 1.5f, 4.5f, 3, 4.0f, 0.2f});
    // Pools of lava on the flat ground just beyond the walls, where the trucks pass close by them.
    scatter(recipe, t, scenery, rng, {"LavaPool", k.pools, k.lava, 14, 7.0f, 9.0f, 3.0f, 5.5f, 1, 0.0f, -0.04f, 0.12f});
    ring(scenery, {recipe}, seed + 1, {"Volcano", k.volcanoes, k.colours, 6, {180.0f, 280.0f}, {90.0f, 160.0f}});
  });
  // The floor and edges are met: they stand from the start.
  if (scenery) landFloor(*scenery);
}

}  // namespace content::scenes
