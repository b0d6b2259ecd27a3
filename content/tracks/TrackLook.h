#pragma once
// The surfaces a theme gives its tracks. Where one is missing the builder paints plain colours
// (the recipe's road and wall colours among them).
#include <memory>

#include "content/tracks/TrackGround.h"
#include "engine/render/Material.h"

namespace content {

struct TrackLook {
  std::shared_ptr<engine::Material> road;      // the driving surface: u across the road, v along it
  std::shared_ptr<engine::Material> shoulder;  // the loose edges beside it
  std::shared_ptr<engine::Material> wall;      // the barriers
  std::shared_ptr<engine::Material> ramp;      // ramp decks: u across, v up the slope
  std::shared_ptr<engine::Material> rampFrame; // ramp sides and backs
  std::shared_ptr<engine::Material> rampLip;   // the striped top of the slope
  std::shared_ptr<engine::Material> sand;      // laid over the road, blended at its edges
  std::shared_ptr<engine::Material> mud;
  std::shared_ptr<engine::Material> ground;    // the land around the track
  std::shared_ptr<engine::Material> post;      // gate pillars, firework posts
  std::shared_ptr<engine::Material> banner;    // the finish gate's banner
  std::shared_ptr<engine::Material> coin;      // a coin's faces: a disc's uvs, its rim at the disc's edge
  Relief relief;                               // of the ground, which is drawn only with a ground surface
};

}  // namespace content
