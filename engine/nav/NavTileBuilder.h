#pragma once
// Recast's voxel pipeline for one tile of a tiled navigation mesh.
#include <memory>
#include <span>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine {

// The cleaned-up input, shared by every tile.
struct NavSoup {
  std::vector<float> vertices;         // x, y, z per vertex
  std::vector<int> triangles;          // three indices per triangle
  std::vector<unsigned char> areas;    // per triangle: walkable or not
  float boundsMin[3] = {0, 0, 0};
  float boundsMax[3] = {0, 0, 0};
};

// Detour tile data as made by dtCreateNavMeshData; freed with dtFree unless handed to a mesh.
struct NavTileData {
  unsigned char* data = nullptr;
  int size = 0;
  int polyCount = 0;
};

class NavTileBuilder {
 public:
  NavTileBuilder(const NavSoup& soup, const NavMeshSettings& settings);
  ~NavTileBuilder();
  NavTileBuilder(const NavTileBuilder&) = delete;
  NavTileBuilder& operator=(const NavTileBuilder&) = delete;

  float tileSize() const;
  int borderCells() const;
  // Builds tile (tx, tz) from the listed triangles; no data when the tile has no walkable polygon.
  NavTileData build(int tx, int tz, std::span<const int> triangleIds);

 private:
  class Context;
  const NavSoup& soup_;
  const NavMeshSettings& settings_;
  std::unique_ptr<Context> ctx_;
  std::vector<int> tileTris_;
  std::vector<unsigned char> tileAreas_;
};

}  // namespace engine
