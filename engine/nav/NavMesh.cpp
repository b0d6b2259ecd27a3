/*
 * Turns a triangle soup into a tiled Detour mesh and answers nearest-point and path queries on it.
 * begin filters the soup, lays a grid of square tiles over it and sorts the triangles into them;
 * buildNextTile runs the tile builder on one tile and adds the result to the mesh; finish makes
 * the tiles that remain and only then creates the query, without which nearest and findPath return
 * nothing. What the steps share lives in pending_. A failed begin or finish clears it all, so no
 * half-made mesh stays behind.
 */
#include "engine/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavTileBuilder.h"

namespace engine {

namespace {

constexpr int kMaxQueryNodes = 4096;
// Caps both the polygons and the corners of one path in findPath; a longer route is cut short
// there.
constexpr int kMaxPathPolys = 1024;
// 32-bit poly refs: salt, tile and poly share the bits; the salt needs at least ten.
constexpr int kRefBits = 22;
// Twelve tile bits leave 22 - 12 = 10 for polygons, so the largest grid still allows 1024 polygons
// a tile.
constexpr int kMaxTiles = 1 << 12;

// Refuses NaN and infinity along with bad ranges, since these numbers become divisors and cell
// counts later. A cell size of 0 would be divided by; a radius of 0 only means no erosion.
bool settingsValid(const NavMeshSettings& s) {
  const std::array<float, 5> positive{s.cellSize, s.cellHeight, s.agentHeight, s.edgeMaxLength,
                                      s.detailSampleDistance};
  for (float v : positive)
    if (!isFinite(v) || v <= 0.0f) return false;
  const std::array<float, 6> nonNegative{s.agentRadius, s.agentMaxClimb, s.minRegionSize,
                                         s.mergeRegionSize, s.edgeMaxError, s.detailSampleMaxError};
  for (float v : nonNegative)
    if (!isFinite(v) || v < 0.0f) return false;
  return isFinite(s.agentMaxSlope) && s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f && s.tileCells >= 16 &&
         s.tileCells <= 1024;
}

// Bits needed to number count things: 1 gives 0, and 6 gives 3 because 4 < 6 <= 8.
int bitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

// Keeps the triangles that index real vertices, are finite and have an area; marks which face up
// steeply enough to drive on. Triangles wind so that cross(b - a, c - a) points out of the surface:
// the underside of a block is no floor, and its hollow inside stays closed.
struct SoupCounts {
  int skipped = 0;
  int up = 0;    // flat enough to drive on
  int down = 0;  // as flat, but facing down
};

// Vertices are copied whole and in order, so the indices of kept triangles need no remapping. One
// area is stored per kept triangle, so the same number finds a triangle and its area.
SoupCounts cleanSoup(std::span<const Vec3> vertices, std::span<const int> indices, float maxSlopeDeg,
                     NavSoup& soup) {
  const float minUp = std::cos(glm::radians(maxSlopeDeg));
  const auto nverts = static_cast<long long>(vertices.size());
  SoupCounts counts;
  int& skipped = counts.skipped;
  soup.vertices.reserve(vertices.size() * 3);
  for (Vec3 v : vertices) soup.vertices.insert(soup.vertices.end(), {v.x, v.y, v.z});
  std::vector<bool> used(vertices.size(), false);
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const int a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= nverts || b >= nverts || c >= nverts) {
      ++skipped;
      continue;
    }
    const Vec3 va = vertices[static_cast<std::size_t>(a)], vb = vertices[static_cast<std::size_t>(b)],
               vc = vertices[static_cast<std::size_t>(c)];
    // n.y / len is the cosine of the slope. At 40 degrees minUp is about 0.766: a 30 degree face
    // (0.866) can be driven on, a 45 degree one (0.707) cannot.
    const Vec3 n = glm::cross(vb - va, vc - va);
    const float len = glm::length(n);
    if (!isFinite(va) || !isFinite(vb) || !isFinite(vc) || !std::isfinite(len) || len < 1e-8f) {
      ++skipped;
      continue;
    }
    soup.triangles.insert(soup.triangles.end(), {a, b, c});
    const bool up = n.y / len >= minUp;
    counts.up += up;
    counts.down += -n.y / len >= minUp;
    // Steep and downward faces stay in the soup as unwalkable, so they still count as walls and
    // ceilings when it is rasterized.
    soup.areas.push_back(up ? RC_WALKABLE_AREA : RC_NULL_AREA);
    used[static_cast<std::size_t>(a)] = used[static_cast<std::size_t>(b)] = used[static_cast<std::size_t>(c)] = true;
  }
  // Bounds cover only vertices of kept triangles; a stray or non-finite vertex would otherwise
  // stretch the grid or spoil its size.
  bool first = true;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (!used[i]) continue;
    for (int k = 0; k < 3; ++k) {
      const float v = vertices[i][k];
      soup.boundsMin[k] = first ? v : std::min(soup.boundsMin[k], v);
      soup.boundsMax[k] = first ? v : std::max(soup.boundsMax[k], v);
    }
    first = false;
  }
  return counts;
}

}  // namespace

// The soup and the tiles still to make.
struct NavMesh::Pending {
  // The builder is handed the soup while it is still empty, and begin fills it before the first
  // tile is made. soup must stay declared ahead of builder, so that it is constructed first and
  // destroyed last.
  explicit Pending(const NavMeshSettings& settings) : builder(soup, settings) {}
  NavSoup soup;
  NavTileBuilder builder;
  std::vector<std::vector<int>> buckets;  // triangles per tile, row by row
  int tilesX = 0;
  int maxPolys = 0;
  std::size_t next = 0;
};

NavMesh::NavMesh()
    : mesh_(nullptr, dtFreeNavMesh), query_(nullptr, dtFreeNavMeshQuery), filter_(std::make_unique<dtQueryFilter>()) {}

// Defined here because the unique_ptr members need the full Pending and dtQueryFilter types to
// destroy them.
NavMesh::~NavMesh() = default;

// The query goes before the mesh it points into. settings_ is kept.
void NavMesh::clear() {
  pending_.reset();
  query_.reset();
  mesh_.reset();
  tileCount_ = 0;
  polyCount_ = 0;
}

bool NavMesh::build(std::span<const Vec3> vertices, std::span<const int> indices, const NavMeshSettings& settings) {
  return begin(vertices, indices, settings) && finish();
}

bool NavMesh::begin(std::span<const Vec3> vertices, std::span<const int> indices, const NavMeshSettings& settings) {
  clear();
  if (!settingsValid(settings)) {
    Log::error("NavMesh: build settings out of range; mesh left empty");
    return false;
  }
  settings_ = settings;
  if (indices.size() % 3 != 0)
    Log::warning("NavMesh: index count " + std::to_string(indices.size()) + " is not a multiple of 3; tail ignored");

  // Given the member settings_ and not the argument, which may be a temporary that is gone when
  // later tiles are made.
  pending_ = std::make_unique<Pending>(settings_);
  NavSoup& soup = pending_->soup;
  const SoupCounts counts = cleanSoup(vertices, indices, settings.agentMaxSlope, soup);
  if (counts.skipped > 0) Log::warning("NavMesh: skipped " + std::to_string(counts.skipped) + " bad triangles");
  // Closed solids have as many flat faces down as up; more down than up is a ground wound backwards.
  if (counts.down > counts.up)
    Log::warning("NavMesh: " + std::to_string(counts.down) + " flat triangles face down against " +
                 std::to_string(counts.up) + " up; is the ground wound the wrong way?");
  if (soup.triangles.empty()) {
    Log::error("NavMesh: no usable triangles; mesh left empty");
    clear();
    return false;
  }

  NavTileBuilder& builder = pending_->builder;
  const float tileSize = builder.tileSize();
  // A soup 130 m wide with 64 m tiles needs ceil(2.03) = 3 columns; one with no width still gets a
  // column.
  const int tilesX = std::max(1, static_cast<int>(std::ceil((soup.boundsMax[0] - soup.boundsMin[0]) / tileSize)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((soup.boundsMax[2] - soup.boundsMin[2]) / tileSize)));
  if (static_cast<long long>(tilesX) * tilesZ > kMaxTiles) {
    Log::error("NavMesh: area too large for " + std::to_string(kMaxTiles) + " tiles; mesh left empty");
    clear();
    return false;
  }

  // Bucket triangles by the tiles their footprint (plus the border) touches.
  std::vector<std::vector<int>>& buckets = pending_->buckets;
  buckets.resize(static_cast<std::size_t>(tilesX * tilesZ));
  // With 7 border cells of 0.4 m this is 2.8 m: a triangle from 62 to 63 m along x reaches 65.8
  // and goes into both tile 0 and tile 1. Without the margin a tile would lack geometry in its
  // border and could disagree with its neighbour at the seam.
  const float border = static_cast<float>(builder.borderCells()) * settings_.cellSize;
  // The far edge of the bounds can fall one past the last tile, and the added border can reach
  // outside the grid; the clamp brings both back to an edge tile.
  const auto tileOf = [&](float v, int axis, int count) {
    return std::clamp(static_cast<int>(std::floor((v - soup.boundsMin[axis]) / tileSize)), 0, count - 1);
  };
  for (std::size_t t = 0; t < soup.areas.size(); ++t) {
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) lo[k] = hi[k] = soup.vertices[static_cast<std::size_t>(soup.triangles[t * 3]) * 3 + k];
    for (int j = 1; j < 3; ++j)
      for (int k = 0; k < 3; ++k) {
        const float v = soup.vertices[static_cast<std::size_t>(soup.triangles[t * 3 + j]) * 3 + k];
        lo[k] = std::min(lo[k], v);
        hi[k] = std::max(hi[k], v);
      }
    const int x0 = tileOf(lo[0] - border, 0, tilesX), x1 = tileOf(hi[0] + border, 0, tilesX);
    const int z0 = tileOf(lo[2] - border, 2, tilesZ), z1 = tileOf(hi[2] + border, 2, tilesZ);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) buckets[static_cast<std::size_t>(z * tilesX + x)].push_back(static_cast<int>(t));
  }

  // A 3 by 2 grid takes 3 bits, which gives room for 8 tiles of up to 2^19 polygons each.
  const int tileBits = bitsFor(tilesX * tilesZ);
  dtNavMeshParams params{};
  rcVcopy(params.orig, soup.boundsMin);
  params.tileWidth = tileSize;
  params.tileHeight = tileSize;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << (kRefBits - tileBits);
  mesh_.reset(dtAllocNavMesh());
  if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
    Log::error("NavMesh: could not set up the tiled mesh");
    clear();
    return false;
  }
  pending_->tilesX = tilesX;
  pending_->maxPolys = params.maxPolys;
  return true;
}

// A tile that comes back empty or is dropped still counts as done, so callers that loop will end.
// The answer is false once the last tile is made, but pending_ stays until finish, which must
// still run to create the query.
bool NavMesh::buildNextTile() {
  if (!pending_) return false;
  Pending& p = *pending_;
  if (p.next < p.buckets.size()) {
    // Undoes the numbering z * tilesX + x: with 3 columns, bucket 5 is x 2, z 1.
    const int x = static_cast<int>(p.next % static_cast<std::size_t>(p.tilesX));
    const int z = static_cast<int>(p.next / static_cast<std::size_t>(p.tilesX));
    NavTileData tile = p.builder.build(x, z, p.buckets[p.next]);
    ++p.next;
    if (tile.data) {
      // A polygon number beyond maxPolys would not fit its bits in a reference. Once added, the
      // mesh owns the data through DT_TILE_FREE_DATA; if refused, it still belongs to this method
      // and is freed here.
      if (tile.polyCount > p.maxPolys ||
          dtStatusFailed(mesh_->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(tile.data);
        Log::warning("NavMesh: tile " + std::to_string(x) + "," + std::to_string(z) + " dropped");
      } else {
        ++tileCount_;
        polyCount_ += tile.polyCount;
      }
    }
  }
  return p.next < p.buckets.size();
}

bool NavMesh::finish() {
  // With no build under way this only reports whether the mesh can be queried, so a repeated call
  // changes nothing.
  if (!pending_) return !empty();
  while (buildNextTile()) {
  }
  const std::size_t triangles = pending_->soup.areas.size();
  pending_.reset();
  if (polyCount_ == 0) {
    Log::error("NavMesh: no walkable surface in " + std::to_string(triangles) + " triangles; mesh left empty");
    clear();
    return false;
  }
  query_.reset(dtAllocNavMeshQuery());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kMaxQueryNodes))) {
    Log::error("NavMesh: could not set up the path query");
    clear();
    return false;
  }
  return true;
}

std::optional<NavPoint> NavMesh::nearest(Vec3 p, Vec3 extents) const {
  if (empty() || !isFinite(p) || !isFinite(extents)) return std::nullopt;
  NavPoint out;
  // Detour reports success even when the box holds no polygon and leaves poly at 0, so both are
  // tested.
  if (dtStatusFailed(query_->findNearestPoly(&p.x, &extents.x, filter_.get(), &out.poly, &out.position.x)) ||
      out.poly == 0)
    return std::nullopt;
  // Detour clamps the box into each tile's height range, so a point far below a tile still finds
  // polygons there; hold the answer to the box.
  const Vec3 off = glm::abs(out.position - p);
  if (off.x > extents.x || off.y > extents.y || off.z > extents.z) return std::nullopt;
  return out;
}

std::vector<Vec3> NavMesh::findPath(Vec3 from, Vec3 to, Vec3 extents) const {
  const auto start = nearest(from, extents);
  const auto end = nearest(to, extents);
  if (!start || !end) return {};
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int npolys = 0;
  // A target that is cut off still yields the polygons towards the closest one reached, so the
  // count decides whether there is a path.
  query_->findPath(start->poly, end->poly, &start->position.x, &end->position.x, filter_.get(), polys.data(), &npolys,
                   kMaxPathPolys);
  if (npolys == 0) return {};
  Vec3 goal = end->position;
  // The route stopped short of the target's polygon, so the goal becomes the point of the last
  // polygon closest to the target.
  if (polys[static_cast<std::size_t>(npolys - 1)] != end->poly)
    query_->closestPointOnPoly(polys[static_cast<std::size_t>(npolys - 1)], &end->position.x, &goal.x, nullptr);
  std::vector<Vec3> corners(kMaxPathPolys);
  int ncorners = 0;
  query_->findStraightPath(&start->position.x, &goal.x, polys.data(), npolys, &corners[0].x, nullptr, nullptr,
                           &ncorners, kMaxPathPolys);
  corners.resize(static_cast<std::size_t>(ncorners));
  return corners;
}

}  // namespace engine
