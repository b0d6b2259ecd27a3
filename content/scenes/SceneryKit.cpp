/*
 * Turns a theme's descriptions of props and landmarks into nodes in the scene, and bounds the land
 * they stand on. Props belong to one level: levelScenery makes their node at once but fills it
 * later, and scatter then draws places beside the road until its count of tries is spent.
 * Landmarks and the floor stand round the land instead, so ring checks them against every track it
 * is given. Placement runs on a seeded generator, so the number and order of draws are part of the
 * layout.
 */
#include "content/scenes/SceneryKit.h"

#include <cmath>

#include "content/Content.h"
#include "content/build/Builder.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace content::scenes {
namespace {
float uni(std::minstd_rand& rng, float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

// A point of the level's land `near` to `far` m beyond the road's edge, never on another stretch
// of the same road; level-local, on the land.
bool offRoad(const TrackRecipe& r, const BuiltTrack& t, const TrackPath& path, std::minstd_rand& rng, float near,
             float far, Vec3& out) {
  // Distances to the road are compared with half the width plus a margin, so they count from its
  // centre line. `out` is written only on success.
  const float half = r.roadWidth * 0.5f;
  for (int tries = 0; tries < 8; ++tries) {
    const float s = uni(rng, 0.0f, path.length());
    // The power pulls an even draw towards 0, so props crowd near the road: with 6 to 220 m, a
    // draw of 0.5 gives about 0.33 and lands some 77 m out instead of 113.
    const float away = near + (far - near) * std::pow(uni(rng, 0.0f, 1.0f), 1.6f);
    const Vec3 p = path.point(s) + path.right(s) * ((uni(rng, 0, 1) < 0.5f ? -1.0f : 1.0f) * (half + away));
    if (p.x < kLandMin.x || p.x > kLandMax.x || p.z < kLandMin.y || p.z > kLandMax.y) continue;
    // Stepping sideways clears only the stretch at s; where the road bends back the point may lie
    // on another one. The 0.8 leaves slack for points barely `near` away.
    if (t.ground->distanceToRoad(p.x, p.z) < half + near * 0.8f) continue;
    out = {p.x, t.ground->heightAt(p.x, p.z), p.z};
    return true;
  }
  return false;
}
}  // namespace

GameObject* levelScenery(const BuiltTrack& track, std::function<void(const BuiltTrack&, GameObject&)> build) {
  if (!track.root) return nullptr;
  GameObject& scenery = node("Scenery", *track.root);
  // The callback runs later, so it owns `build` and checks its reference to the node before
  // filling it.
  addLevelVisuals(track, [build = std::move(build), scenery = Ref<GameObject>(scenery)](const BuiltTrack& t) {
    if (scenery && t.ground) build(t, *scenery);
  });
  return &scenery;
}

void scatter(const TrackRecipe& recipe, const BuiltTrack& track, GameObject& parent, std::minstd_rand& rng,
             const Scatter& kind) {
  if (!track.ground || kind.meshes.empty()) return;
  const TrackPath path(recipe);
  GameObject& group = node(kind.name + "s", parent);
  for (int i = 0; i < kind.count; ++i) {
    Vec3 at;
    if (!offRoad(recipe, track, path, rng, kind.near, kind.far, at)) continue;
    for (int j = 0; j < kind.cluster; ++j) {
      // Companions are half to all of minSize, so the first is the biggest: sizes 8 to 15 give
      // companions of 4 to 8.
      const float size = j == 0 ? uni(rng, kind.minSize, kind.maxSize) : uni(rng, kind.minSize * 0.5f, kind.minSize);
      Vec3 p = at + (j == 0 ? Vec3(0.0f) : Vec3(uni(rng, -kind.spread, kind.spread), 0, uni(rng, -kind.spread, kind.spread)));
      // The spread can carry a companion back towards the road, so it is checked again; one that
      // fails is dropped, not retried.
      if (j > 0 && track.ground->distanceToRoad(p.x, p.z) < recipe.roadWidth * 0.5f + kind.near * 0.8f) continue;
      p.y = track.ground->heightAt(p.x, p.z) - kind.sink;
      const auto& mesh = kind.meshes[rng() % kind.meshes.size()];
      GameObject& o = visual(kind.name, group, mesh, kind.material, p, euler(0, uni(rng, 0, 360), 0),
                             {size * uni(rng, 0.85f, 1.15f), kind.height > 0 ? kind.height : size, size * uni(rng, 0.85f, 1.15f)});
      o.getComponent<MeshRenderer>()->cullDistance = kind.reach;
      o.getComponent<MeshRenderer>()->isStatic = true;
    }
  }
}

void ring(GameObject& parent, const std::vector<TrackRecipe>& tracks, unsigned seed, const Ring& kind) {
  if (kind.meshes.empty()) return;
  std::minstd_rand rng(seed);
  std::vector<TrackPath> paths;
  for (const auto& t : tracks) paths.emplace_back(t);
  auto clear = [&](Vec2 at, float radius) {
    for (const auto& p : paths)
      for (const Vec2& s : p.samples())
        if (glm::length(s - at) < radius) return false;
    return true;
  };
  GameObject& group = node(kind.name + "s", parent);
  int placed = 0;
  // Twelve tries a landmark bound the loop when tracks fill the sides; fewer than `count` may then
  // stand.
  for (int tries = 0; tries < kind.count * 12 && placed < kind.count; ++tries) {
    // Along the land's four sides, inside its edges.
    const float w = uni(rng, kind.width.x, kind.width.y), h = uni(rng, kind.height.x, kind.height.y);
    // Wider landmarks stand further in: 120 m wide gives 52 m.
    const float inset = w * 0.35f + 10.0f;
    Vec2 at;
    switch (rng() % 4) {
      case 0: at = {kLandMin.x + inset, uni(rng, kLandMin.y, kLandMax.y)}; break;
      case 1: at = {kLandMax.x - inset, uni(rng, kLandMin.y, kLandMax.y)}; break;
      case 2: at = {uni(rng, kLandMin.x, kLandMax.x), kLandMax.y - inset}; break;
      default: at = {uni(rng, kLandMin.x, kLandMax.x), kLandMin.y + inset}; break;
    }
    at.x += uni(rng, -30.0f, 30.0f);
    // The clearance grows with the width: 120 m wide keeps 112 m from every track sample.
    if (!clear(at, w * 0.6f + 40.0f)) continue;
    const auto& mesh = kind.meshes[static_cast<std::size_t>(placed) % kind.meshes.size()];
    visual(kind.name, group, mesh, kind.material, {at.x, -1.0f, at.y}, euler(0, uni(rng, 0, 360), 0),
           {w, h, w * uni(rng, 0.8f, 1.2f)})
        .getComponent<MeshRenderer>()
        ->isStatic = true;
    ++placed;
  }
}

void landFloor(GameObject& parent) {
  const Vec2 size = kLandMax - kLandMin, mid = (kLandMin + kLandMax) * 0.5f;
  // The floor's top face lies at y = 0. The walls below are 4 m thick with their centres 2 m in,
  // so their outer faces meet the land's edge, and they reach from -2 to 22 m.
  GameObject& floor = solidBox("Ground", parent, {mid.x, -0.5f, mid.y}, {size.x, 1, size.y});
  floor.layer = kGroundLayer;
  for (float side : {-1.0f, 1.0f}) {
    solidBox("EdgeX", parent, {mid.x + side * (size.x * 0.5f - 2), 10, mid.y}, {4, 24, size.y});
    solidBox("EdgeZ", parent, {mid.x, 10, mid.y + side * (size.y * 0.5f - 2)}, {size.x, 24, 4});
  }
}

// Each call makes a new material, so a caller may change its own without touching the others.
std::shared_ptr<Material> vertexColoured(float specular) {
  auto m = std::make_shared<Material>(ShaderKind::Lit);
  m->setFloat("_Specular", specular);
  m->setFloat("_Shininess", 16.0f);
  return m;
}

}  // namespace content::scenes
