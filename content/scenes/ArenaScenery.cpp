// The stunt arena round its course: grandstands and floodlights facing the road, containers and
// tyre stacks about the infield.
#include "content/build/Builder.h"
#include "content/scenes/SceneryKit.h"
#include "content/scenes/SceneryShapes.h"
#include "content/scenes/ThemeScenery.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace content::scenes {
namespace {

struct Kit {
  std::vector<std::shared_ptr<Mesh>> stands, containers, tyres;
  std::shared_ptr<Mesh> light;
  std::shared_ptr<Material> colours;
};

const Kit& kit() {
  static const Kit k = [] {
    Kit out;
    for (unsigned i = 0; i < 2; ++i) out.stands.push_back(shapes::grandstand(600 + i));
    for (Vec4 c : {rgb(176, 48, 36), rgb(36, 84, 160), rgb(46, 130, 70), rgb(214, 124, 30)})
      out.containers.push_back(shapes::container(c));
    for (unsigned i = 0; i < 3; ++i) out.tyres.push_back(shapes::tyreStack(610 + i));
    out.light = shapes::floodlight();
    out.colours = vertexColoured(0.2f);
    return out;
  }();
  return k;
}

// Along the road every `every` m from `from`, on alternate sides `away` m beyond its edge, facing it;
// left out where another stretch of the road comes near.
void facingTheRoad(const TrackRecipe& r, const BuiltTrack& t, GameObject& parent, const char* name,
                   const std::vector<std::shared_ptr<Mesh>>& meshes, float from, float every, float away, float clearance) {
  const TrackPath path(r);
  const Kit& k = kit();
  int n = 0;
  for (float s = from; s < path.length() - 20.0f; s += every, ++n) {
    const float side = n % 2 ? 1.0f : -1.0f;
    const Vec3 out = path.right(s) * side;
    const Vec3 at = path.point(s) + out * (r.roadWidth * 0.5f + away);
    if (t.ground->distanceToRoad(at.x, at.z) < r.roadWidth * 0.5f + away - clearance) continue;
    auto* r = visual(name, parent, meshes[static_cast<std::size_t>(n) % meshes.size()], k.colours, {at.x, 0.0f, at.z},
                     lookRotation(out))
                  .getComponent<MeshRenderer>();
    r->cullDistance = 600.0f;
    r->isStatic = true;
  }
}

}  // namespace

void buildArenaScenery(const TrackRecipe& recipe, const BuiltTrack& track, unsigned seed) {
  GameObject* scenery = levelScenery(track, [recipe, seed](const BuiltTrack& t, GameObject& scenery) {
    const Kit& k = kit();
    std::minstd_rand rng(seed);
    facingTheRoad(recipe, t, scenery, "Grandstand", k.stands, 90.0f, 170.0f, 9.0f, 2.0f);
    facingTheRoad(recipe, t, scenery, "Floodlight", {k.light}, 40.0f, 120.0f, 6.0f, 2.0f);
    scatter(recipe, t, scenery, rng, {"Container", k.containers, k.colours, 26, 14.0f, 90.0f, 1.0f, 1.0f, 1, 0.0f, 0.0f});
    scatter(recipe, t, scenery, rng, {"Tyres", k.tyres, k.colours, 50, 2.5f, 30.0f, 1.0f, 1.4f, 3, 2.0f, 0.0f});
  });
  // The floor and edges are met: they stand from the start.
  if (scenery) landFloor(*scenery);
}

}  // namespace content::scenes
