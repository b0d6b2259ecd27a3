#pragma once
// The land around a track: level with the ground where the road runs and rising into dunes or hills
// away from it, drawn in tiles so the camera's view leaves the unseen ones out.
#include <memory>
#include <vector>

#include "content/tracks/TrackPath.h"
#include "engine/render/Mesh.h"

namespace content {

// How the land rises away from the road: to `height` m in swells about `scale` m across, starting
// `flat` m beyond the road's edge and reaching full height over `rise` m more. Height 0 keeps it flat.
struct Relief {
  float height = 0.0f;
  float scale = 70.0f;
  float flat = 8.0f;
  float rise = 40.0f;
};

class TrackGround {
 public:
  // Covers level-local x in [min.x, max.x] and z in [min.y, max.y].
  TrackGround(const TrackPath& path, float roadWidth, const Relief& relief, engine::Vec2 min, engine::Vec2 max,
              unsigned seed);

  // Level-local height of the land; never below 0, and 0 near the road.
  float heightAt(float x, float z) const;
  // Metres from (x, z) to the nearest point of the centre line (capped at a few tens of metres).
  float distanceToRoad(float x, float z) const;
  // The land as meshes of `tile` m squares with a vertex every `cell` m, in level-local coordinates.
  std::vector<std::shared_ptr<engine::Mesh>> tiles(float tile, float cell) const;

 private:
  float dunes(float x, float z) const;
  float roadHalf_;
  Relief relief_;
  engine::Vec2 min_, max_;
  unsigned seed_;
  float fieldCell_ = 4.0f;
  int fieldW_ = 0, fieldH_ = 0;
  std::vector<float> distance_;  // per field cell
};

}  // namespace content
