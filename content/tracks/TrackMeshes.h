#pragma once
// The meshes a track is drawn with, made along its path in level-local coordinates. Each is one
// continuous mesh, so nothing shows a seam where pieces would meet.
#include <memory>
#include <vector>

#include "content/tracks/TrackPath.h"
#include "engine/render/Mesh.h"

namespace content::trackmesh {

// How far the road's flat top runs on beyond the driving surface on each side (under the walls),
// and how steeply the shoulders then fall to the ground.
inline constexpr float kUnderWalls = 1.3f;
inline constexpr float kShoulderRun = 1.8f;  // metres out per metre down
inline constexpr float kGroundBelow = 0.25f;  // the shoulders' foot, below the ground's surface

// The driving surface as the road's collider takes it: two points across at every sample.
struct Surface {
  std::vector<engine::Vec3> vertices;
  std::vector<int> indices;
};
Surface roadSurface(const TrackPath& path, float width);

// Points exactly on the driving surface's triangles, for what is laid on it.
class RoadSampler {
 public:
  RoadSampler(const TrackPath& path, float width);
  engine::Vec3 at(float s, float lateral) const;

 private:
  const TrackPath& path_;
  float half_;
  std::vector<engine::Vec3> left_, right_;
};

// Sub-mesh 0: the driving surface, the very triangles of roadSurface (u 0..1 across it, v along
// it in 8 m tiles). Sub-mesh 1: the shoulders, flat under the walls and then falling to the ground.
std::shared_ptr<engine::Mesh> road(const TrackPath& path, float width);

// The road's start end, laid behind the start line over the raise and the ground beneath: the driving
// surface tapers down to the ground within a metre or so and its dirt thins out into the land over
// `length` m, ragged, as the sand laid on the road does (alpha in the vertex colours). It spans the
// road and reaches in under the walls; u and v carry on the driving surface's own.
std::shared_ptr<engine::Mesh> startFade(const TrackPath& path, float width, float length, unsigned seed);

// A barrier along one side (side -1 left, +1 right) centred `offset` m from the centre line: a
// sandstone-block profile with a bevelled cap, its top `height` m above the road's edge, from
// `behind` m behind the start line (straight on back) to the finish. u runs along the wall and v up
// it, both 4 m a tile.
std::shared_ptr<engine::Mesh> wall(const TrackPath& path, float offset, float side, float height, float behind = 0.0f);

// A patch lying on the road from `from` to `to` m, `width` wide about `lateral`, kept within the
// road's half width; its alpha fades to nothing at its ragged edges.
std::shared_ptr<engine::Mesh> patch(const TrackPath& path, float from, float to, float lateral, float width,
                                    float roadHalfWidth, unsigned seed);

// A ramp in its collider's frame (x across, z along, rising to `height` at z = length): sub-mesh 0
// the plank deck, 1 the frame (sides and the back), 2 the striped lip at the top of the slope.
std::shared_ptr<engine::Mesh> ramp(float halfWidth, float length, float height);

// Adds triangle a, b, c wound to face along `outward`.
void addFacing(engine::Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, engine::Vec3 outward);

}  // namespace content::trackmesh
