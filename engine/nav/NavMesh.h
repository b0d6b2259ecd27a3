#pragma once
// A navigation mesh built with Recast from a triangle soup, answered through Detour.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// Tuned for trucks on off-road tracks.
struct NavMeshSettings {
  float cellSize = 0.4f;
  float cellHeight = 0.2f;
  float agentRadius = 1.5f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.6f;
  float agentMaxSlope = 40.0f;  // degrees
  int tileCells = 160;          // tile edge in cells (64 m at 0.4 m)
  float minRegionSize = 8.0f;   // cells; smaller islands are dropped
  float mergeRegionSize = 20.0f;
  float edgeMaxLength = 12.0f;  // metres
  float edgeMaxError = 1.3f;    // cells
  float detailSampleDistance = 6.0f;  // cells
  float detailSampleMaxError = 1.0f;  // cell heights
};

// A point on the mesh and the polygon it lies in.
struct NavPoint {
  unsigned int poly = 0;
  Vec3 position{0.0f};
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Builds from world-space triangles (three indices each). Bad triangles are skipped and logged;
  // false, with the mesh left empty, when nothing walkable remains.
  bool build(std::span<const Vec3> vertices, std::span<const int> indices, const NavMeshSettings& settings = {});
  // The same build a tile at a time: begin takes the soup (false, mesh left empty, when nothing can
  // be built), buildNextTile makes one tile and answers whether any remain, finish makes the rest.
  // The mesh is the one build() makes, and answers queries only once finished.
  bool begin(std::span<const Vec3> vertices, std::span<const int> indices, const NavMeshSettings& settings = {});
  bool buildNextTile();
  bool finish();
  bool building() const { return pending_ != nullptr; }
  void clear();
  bool empty() const { return polyCount_ == 0 || !query_; }
  int tileCount() const { return tileCount_; }
  int polyCount() const { return polyCount_; }
  const NavMeshSettings& settings() const { return settings_; }

  // The nearest point on the mesh within a box of half-size `extents` around p.
  std::optional<NavPoint> nearest(Vec3 p, Vec3 extents) const;
  // Corners of the shortest path from `from` to `to` (both snapped within `extents`), start and end
  // included. A target that cannot be reached gives the path to the nearest reachable point; empty
  // when either end is off the mesh.
  std::vector<Vec3> findPath(Vec3 from, Vec3 to, Vec3 extents) const;

  // For path corridors; the query's node pool is shared, so one query runs at a time.
  dtNavMeshQuery* query() const { return query_.get(); }
  const dtQueryFilter& filter() const { return *filter_; }

 private:
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh_;
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
  std::unique_ptr<dtQueryFilter> filter_;
  NavMeshSettings settings_;
  int tileCount_ = 0;
  int polyCount_ = 0;
  struct Pending;
  std::unique_ptr<Pending> pending_;  // a build under way; its tile builder reads settings_
};

}  // namespace engine
