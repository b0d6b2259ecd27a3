#pragma once
// Turns a track recipe into the level's objects: road, walls, ramps, surfaces, coins, fireworks,
// start points, finish triggers and the opponent's waypoints, brake and boost zones.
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
  std::shared_ptr<TrackGround> ground;   // the land around it, level-local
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

// Builds the track under `parent` with its level origin at `origin` (world).
BuiltTrack buildTrack(const TrackRecipe& recipe, engine::GameObject& parent, engine::Vec3 origin,
                      const TrackAssets& assets);

}  // namespace content
