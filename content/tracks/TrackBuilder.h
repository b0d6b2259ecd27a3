#pragma once
// Turns a track recipe into the level's objects: road, walls, ramps, surfaces, coins, fireworks,
// start points, finish triggers and the opponent's waypoints, brake and boost zones.
#include <functional>
#include <memory>
#include <vector>

#include "content/tracks/TrackLook.h"
#include "content/tracks/TrackPath.h"
#include "engine/core/Engine.h"

namespace content {

struct BuiltTrack {
  engine::GameObject* root = nullptr;
  engine::GameObject* startPoint = nullptr;
  engine::GameObject* aiStartPoint = nullptr;
  std::vector<engine::GameObject*> finishTriggers;
  std::vector<engine::Vec3> centreLine;  // world points every few metres, start to finish
  float length = 0.0f;
  std::shared_ptr<const TrackPath> path;  // level-local
  // The land around it, level-local. Made with the level's visuals: null in what buildTrack returns,
  // set in what a visuals build is handed.
  std::shared_ptr<TrackGround> ground;
};

// The level-local land every track is given, x and z from kLandMin to kLandMax.
inline constexpr engine::Vec2 kLandMin{-480.0f, -280.0f};
inline constexpr engine::Vec2 kLandMax{480.0f, 840.0f};

struct TrackAssets {
  engine::Template coinPickupEffect;
  engine::Template fireworkEffect;
  engine::Template fireworkRocket;  // a firework that stands by the road, started by the truck
  TrackLook look;
};

// Builds the track under `parent` with its level origin at `origin` (world). What the trucks, the
// opponent and the race meet is built now; the land and what is only drawn when the level is first
// switched on.
BuiltTrack buildTrack(const TrackRecipe& recipe, engine::GameObject& parent, engine::Vec3 origin,
                      const TrackAssets& assets);

// Makes only the level's root now; the whole track, as buildTrack makes it, is built when the level
// is first switched on, and then `then` (the level's intro and scenery) with it. A scene holds up to
// ten levels and races one. Its objects are made, and go live, in the order buildTrack's would: the
// physics world is given the same colliders in the same order, so races come out the same.
engine::GameObject& buildTrackLater(const TrackRecipe& recipe, engine::GameObject& parent, engine::Vec3 origin,
                                    const TrackAssets& assets, std::function<void(const BuiltTrack&)> then);

// Adds `build` to what `track`'s level builds when it is first switched on (at once if it has been),
// after the track's own visuals: it is handed the level's root and its land.
void addLevelVisuals(const BuiltTrack& track, std::function<void(const BuiltTrack&)> build);

}  // namespace content
