/*
 * Makes the Detour data for one tile of the grid from the triangles that touch it. build turns the
 * settings into cell units, rasterizes the triangles into a heightfield, filters and erodes it,
 * then goes through regions, contours and polygons to a packed block that the caller owns. A stage
 * that fails or finds nothing ends the tile with an empty result. Tiles can be made in any order,
 * since only scratch buffers and the log context carry over between calls.
 */
#include "engine/nav/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Recast's own complaints (bad outlines, buffer limits) go to the engine log.
class NavTileBuilder::Context : public rcContext {
 public:
  // Logging is on so that doLog gets called; timers are off.
  Context() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    Log::warning("NavMesh: " + std::string(msg, static_cast<std::size_t>(len > 0 ? len : 0)));
  }
};

namespace {

// Binds a Recast free function into a stateless deleter, so each early return in build releases
// what was allocated up to then.
template <class T, void (*Free)(T*)>
struct RcFree {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RcFree<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RcFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RcFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RcFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RcFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// A default dtQueryFilter passes only polygons with some flag set, so one left at 0 is ignored by
// queries.
constexpr unsigned short kWalkFlag = 1;

}  // namespace

NavTileBuilder::NavTileBuilder(const NavSoup& soup, const NavMeshSettings& settings)
    : soup_(soup), settings_(settings), ctx_(std::make_unique<Context>()) {}

NavTileBuilder::~NavTileBuilder() = default;

float NavTileBuilder::tileSize() const { return static_cast<float>(settings_.tileCells) * settings_.cellSize; }

// A radius of 1.5 m and cells of 0.4 m give ceil(3.75) + 3 = 7. NavMesh::begin widens triangle
// footprints by the same count, so the border built here has its geometry.
int NavTileBuilder::borderCells() const {
  // Room for the erosion and a little more, so tiles agree along their shared edges.
  return static_cast<int>(std::ceil(settings_.agentRadius / settings_.cellSize)) + 3;
}

NavTileData NavTileBuilder::build(int tx, int tz, std::span<const int> triangleIds) {
  if (triangleIds.empty()) return {};
  const NavMeshSettings& s = settings_;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the agent in cells is no smaller and no
  // better a climber than the settings say: the defaults give 10, 4 and 3 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The settings give the side of a square region and Recast wants its area: 8 becomes 64 cells.
  cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
  // The most vertices a Detour polygon can hold; dtCreateNavMeshData refuses more.
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = s.tileCells;
  cfg.borderSize = borderCells();
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = s.detailSampleDistance * s.cellSize;
  cfg.detailSampleMaxError = s.detailSampleMaxError * s.cellHeight;

  const float size = tileSize();
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // The box is the tile plus its border on each side. With 64 m tiles and a 2.8 m border, tile 1
  // runs from 61.2 to 130.8 m past the soup's corner, which is 174 cells of 0.4 m. The height
  // range is the whole soup's, so neighbouring tiles round heights to the same steps.
  cfg.bmin[0] = soup_.boundsMin[0] + static_cast<float>(tx) * size - border;
  cfg.bmin[1] = soup_.boundsMin[1];
  cfg.bmin[2] = soup_.boundsMin[2] + static_cast<float>(tz) * size - border;
  cfg.bmax[0] = soup_.boundsMin[0] + static_cast<float>(tx + 1) * size + border;
  cfg.bmax[1] = soup_.boundsMax[1];
  cfg.bmax[2] = soup_.boundsMin[2] + static_cast<float>(tz + 1) * size + border;

  // Only triangle indices and areas are picked out; they still point into the full vertex array,
  // which is passed whole below.
  tileTris_.clear();
  tileAreas_.clear();
  for (int id : triangleIds) {
    for (int k = 0; k < 3; ++k) tileTris_.push_back(soup_.triangles[static_cast<std::size_t>(id) * 3 + k]);
    tileAreas_.push_back(soup_.areas[static_cast<std::size_t>(id)]);
  }
  const int nverts = static_cast<int>(soup_.vertices.size() / 3);
  const int ntris = static_cast<int>(tileAreas_.size());
  rcContext* ctx = ctx_.get();

  Heightfield hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
  if (!rcRasterizeTriangles(ctx, soup_.vertices.data(), nverts, tileTris_.data(), tileAreas_.data(), ntris, *hf,
                            cfg.walkableClimb))
    return {};
  // Order matters: this filter makes low obstacles walkable, while the next two take walkability
  // away from ledges and low gaps. Run last, it could give back what they removed.
  rcFilterLowHangingWalkableObstacles(ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(ctx, cfg.walkableHeight, *hf);

  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return {};
  // The compact form replaces the heightfield, so its memory is released before the later stages.
  // chf itself must live on until the detail mesh has read heights from it.
  hf.reset();
  if (chf->spanCount == 0) return {};
  // Pulls the walkable area back from its edges by the agent's radius, so that paths can treat the
  // agent as a point.
  if (!rcErodeWalkableArea(ctx, cfg.walkableRadius, *chf)) return {};
  // rcBuildRegions grows its regions from this distance field, so it must come first.
  if (!rcBuildDistanceField(ctx, *chf)) return {};
  if (!rcBuildRegions(ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

  ContourSet cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return {};
  if (cset->nconts == 0) return {};
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return {};
  PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return {};
  if (pmesh->npolys == 0) return {};

  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  // These pointers are only borrowed: dtCreateNavMeshData copies everything into one block, and
  // the Recast meshes are freed on return.
  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes these three in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  params.tileX = tx;
  // Detour's second tile axis runs along world z.
  params.tileY = tz;
  // Taken from the polygon mesh and not from cfg, because rcBuildContours has already removed the
  // border from these bounds and the vertices count from them.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  NavTileData out;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    Log::warning("NavMesh: tile " + std::to_string(tx) + "," + std::to_string(tz) + " could not be packed");
    return {};
  }
  // NavMesh checks this against its polygon limit before it adds the tile.
  out.polyCount = pmesh->npolys;
  return out;
}

}  // namespace engine
