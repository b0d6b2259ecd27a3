#pragma once
// Placing a theme's scenery: props scattered over a level's land away from its road, landmarks
// round the land that stay clear of every track of the theme, and the land's invisible floor and
// edges.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "content/tracks/TrackBuilder.h"
#include "engine/render/Material.h"

namespace content::scenes {

inline constexpr float kSceneryReach = 350.0f;  // metres at High; lower levels draw less of it

// A kind of prop scattered over a level's land.
struct Scatter {
  std::string name;
  std::vector<std::shared_ptr<engine::Mesh>> meshes;  // picked at random for each one
  std::shared_ptr<engine::Material> material;
  int count = 20;                  // places tried
  float near = 8.0f, far = 200.0f;  // metres beyond the road's edge
  float minSize = 1.0f, maxSize = 2.0f;
  int cluster = 1;                  // how many stand together at each place, the first the biggest
  float spread = 5.0f;              // how far the others stand from it
  float sink = 0.1f;                // metres into the ground, for slopes
  float height = 0.0f;              // > 0: this height, whatever the size (pools, mats)
  float reach = kSceneryReach;
};

// Makes the level's "Scenery" node under its root and fills it with `build` when the level is first
// switched on, with its land to stand on (what only stands there to be seen waits, as the land does).
// Returns the node, for what must be there from the start; null without a root.
engine::GameObject* levelScenery(const BuiltTrack& track,
                                 std::function<void(const BuiltTrack& track, engine::GameObject& scenery)> build);

// Scatters `kind` under `parent`, standing on the level's land.
void scatter(const TrackRecipe& recipe, const BuiltTrack& track, engine::GameObject& parent, std::minstd_rand& rng,
             const Scatter& kind);

// A landmark round the land: `count` of `meshes` at `distance` (min, max) from the level's origin
// side to side, each `width` and `height` metres (min, max), kept `width` clear of every track in
// `tracks` (level-local). They stand under `parent`, which the scene moves from level to level.
struct Ring {
  std::string name;
  std::vector<std::shared_ptr<engine::Mesh>> meshes;
  std::shared_ptr<engine::Material> material;
  int count = 12;
  engine::Vec2 width{60.0f, 120.0f}, height{40.0f, 80.0f};
};
void ring(engine::GameObject& parent, const std::vector<TrackRecipe>& tracks, unsigned seed, const Ring& kind);

// The flat invisible floor of the land round a level and the walls at its edges, so nothing that
// leaves a road falls out of the world or drives off it.
void landFloor(engine::GameObject& parent);

// The one white lit material that draws vertex-coloured scenery.
std::shared_ptr<engine::Material> vertexColoured(float specular = 0.1f);

}  // namespace content::scenes
