/*
 * Merges static renderers into one world-space mesh per ground cell, then selects the visible
 * parts for a view. Each frame begin, add and end gather members into per-cell keys, and any
 * difference from the last gathering marks the cell dirty. select rebuilds dirty cells and hands
 * those in view to pick, which copies the wanted index ranges into the cell's own index buffer and
 * returns draws over it. Keys and members are parallel lists matched by position, so select
 * belongs after end, which drops the keys no longer gathered.
 */
#include "engine/render/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <epoxy/gl.h>

#include "engine/render/Finite.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshGpu.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
// A mesh with more sub-meshes than materials reuses the last one: with two materials, sub-mesh 3
// gets index 1. The list must not be empty, which takes checks first.
const Material* materialOf(const MeshRenderer& r, int subMesh) {
  const auto last = static_cast<int>(r.materials.size()) - 1;
  return r.materials[static_cast<std::size_t>(std::min(subMesh, last))].get();
}
}  // namespace

// A size that is zero, negative, infinite or not a number becomes 64, so cellOf has a usable
// divisor.
StaticBatches::StaticBatches(float cellSize) : cellSize_(cellSize > 0.0f && std::isfinite(cellSize) ? cellSize : 64.0f) {}

StaticBatches::~StaticBatches() {
  for (auto& [id, c] : cells_)
    if (c.selectionIbo) glDeleteBuffers(1, &c.selectionIbo);
}

bool StaticBatches::takes(const MeshRenderer& r, const Mat4& model) {
  if (!r.isStatic || !r.isVisible() || r.materials.empty() || !isFiniteMatrix(model)) return false;
  // Blended surfaces are sorted back to front one by one; they stay out.
  bool any = false;
  for (int i = 0; i < r.mesh->subMeshCount(); ++i)
    if (const Material* m = materialOf(r, i)) {
      if (m->blend != BlendMode::Opaque) return false;
      any = true;
    }
  // Sub-meshes without a material are passed over above, so a renderer with none at all is refused
  // here.
  return any;
}

auto StaticBatches::cellOf(Vec3 p) const -> CellId {
  // Far-off values are clamped so the cast stays defined; takes() saw a finite matrix.
  auto index = [&](float v) {
    // floor keeps cells even across zero: with a size of 128, x = -10 gives -1 and x = 10 gives 0,
    // where a bare cast would put both in 0.
    return static_cast<int>(std::clamp(std::floor(v / cellSize_), -1.0e6f, 1.0e6f));
  };
  return {index(p.x), index(p.z)};
}

void StaticBatches::begin() {
  for (auto& [id, c] : cells_) c.gathered = 0;
}

// Members are matched by their order of arrival within the cell, so the caller should add them in
// a steady order. If the first of three goes, the other two move up a place, meet other members'
// keys, and the cell is rebuilt.
void StaticBatches::add(const MeshRenderer& r, const Mat4& model, int layer) {
  const Sphere b = boundingSphere(r.mesh->bounds(), model);
  Cell& c = cells_[cellOf(b.center)];
  const std::size_t i = c.gathered++;
  // A non-finite distance becomes 0, which pick reads as no limit. A NaN kept here would never
  // compare equal and would rebuild the cell every frame.
  const float cull = std::isfinite(r.cullDistance) ? r.cullDistance : 0.0f;
  const auto subMeshes = static_cast<std::size_t>(r.mesh->subMeshCount());
  // Most frames nothing changed: compare with what the cell was built from before copying anything.
  auto same = [&](const Key& k) {
    if (k.mesh.get() != r.mesh.get() || k.version != r.mesh->version() || k.levels != r.mesh->lods().size() ||
        k.model != model || k.layer != layer || k.cullDistance != cull || k.receiveShadows != r.receiveShadows ||
        k.materials.size() != subMeshes)
      return false;
    for (std::size_t s = 0; s < subMeshes; ++s)
      if (k.materials[s].get() != materialOf(r, static_cast<int>(s))) return false;
    return true;
  };
  if (i < c.keys.size() && same(c.keys[i])) return;
  Key k{r.mesh, r.mesh->version(), r.mesh->lods().size(), {}, model, layer, cull, r.receiveShadows};
  const auto last = r.materials.size() - 1;
  for (std::size_t s = 0; s < subMeshes; ++s) k.materials.push_back(r.materials[std::min(s, last)]);
  if (i < c.keys.size())
    c.keys[i] = std::move(k);
  else
    c.keys.push_back(std::move(k));
  c.dirty = true;
}

void StaticBatches::end() {
  for (auto it = cells_.begin(); it != cells_.end();) {
    Cell& c = it->second;
    if (c.keys.size() > c.gathered) {  // members gone
      c.keys.resize(c.gathered);
      c.dirty = true;
    }
    // An emptied cell goes together with its GL buffer; erase already yields the next iterator.
    if (c.keys.empty()) {
      if (c.selectionIbo) glDeleteBuffers(1, &c.selectionIbo);
      it = cells_.erase(it);
    } else {
      ++it;
    }
  }
}

// Bakes each key's levels into one fresh mesh and records where every sub-mesh landed in its index
// list. Members are pushed in key order, which pick relies on.
void StaticBatches::build(Cell& c) {
  ++rebuilds_;
  c.dirty = false;
  c.members.clear();
  auto mesh = std::make_shared<Mesh>();
  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Key& k : c.keys) {
    const Sphere b = boundingSphere(k.mesh->bounds(), k.model);
    lo = glm::min(lo, b.center - Vec3(b.radius));
    hi = glm::max(hi, b.center + Vec3(b.radius));
    Member m{b.center, b.radius, b.scale, {}};
    // The normal as the mesh shader turns it (the inverse transpose of a rotation and scale), so the
    // merged surface shades as the instanced one did.
    const glm::mat3 turn(k.model);
    // Squared column lengths, that is the squared scale per axis. With x scaled by 2, normal
    // (1,0,0) is divided to 0.25 and then turned to length 0.5, one over the scale.
    const Vec3 s2{glm::dot(turn[0], turn[0]), glm::dot(turn[1], turn[1]), glm::dot(turn[2], turn[2])};
    const bool mirrored = glm::determinant(turn) < 0.0f;
    for (std::size_t level = 0; level <= k.levels; ++level) {
      const Mesh& src = k.mesh->lod(static_cast<int>(level));
      const std::size_t n = src.positions.size();
      const auto base = static_cast<std::uint32_t>(mesh->positions.size());
      // An attribute list of the wrong length is replaced by defaults, so the merged arrays stay
      // equally long and one index fits them all.
      const bool normals = src.normals.size() == n, uvs = src.uvs.size() == n, colors = src.colors.size() == n;
      for (std::size_t v = 0; v < n; ++v) {
        mesh->positions.push_back(Vec3(k.model * Vec4(src.positions[v], 1.0f)));
        mesh->normals.push_back(turn * ((normals ? src.normals[v] : Vec3(0, 1, 0)) / glm::max(s2, Vec3(1e-12f))));
        mesh->uvs.push_back(uvs ? src.uvs[v] : Vec2(0.0f));
        mesh->colors.push_back(colors ? src.colors[v] : Vec4(1.0f));
      }
      auto& ranges = m.ranges.emplace_back();
      for (int s = 0; s < src.subMeshCount(); ++s) {
        const auto start = static_cast<std::uint32_t>(mesh->indices.size());
        const SubMesh sm = src.subMesh(s);
        // Cut to the indices that exist; the loop below also drops an incomplete last triangle, so
        // seven indices give two.
        const std::size_t end = std::min<std::size_t>(std::size_t{sm.start} + sm.count, src.indices.size());
        if (static_cast<std::size_t>(s) < k.materials.size() && k.materials[static_cast<std::size_t>(s)])
          for (std::size_t t = sm.start; t + 2 < end; t += 3) {
            const std::uint32_t a = src.indices[t], b1 = src.indices[t + 1], b2 = src.indices[t + 2];
            // With base added, an index past the source's vertices would reach into another
            // member's.
            if (a >= n || b1 >= n || b2 >= n) continue;
            // Baked in world space, a mirrored copy's triangles wind the other way: turn them back.
            mesh->indices.insert(mesh->indices.end(), {base + a, base + (mirrored ? b2 : b1), base + (mirrored ? b1 : b2)});
          }
        // Recorded even when empty, so that position s stays sub-mesh s.
        ranges.emplace_back(start, static_cast<std::uint32_t>(mesh->indices.size()) - start);
      }
    }
    c.members.push_back(std::move(m));
  }
  c.center = (lo + hi) * 0.5f;
  // Half the diagonal of the box around the members' spheres: a single member of radius 1 gives
  // about 1.73.
  c.radius = glm::length(hi - lo) * 0.5f;
  c.mesh = std::move(mesh);
}

void StaticBatches::pick(Cell& c, const View& v, const Frustum& frustum, std::vector<Draw>& out) {
  struct Bucket {
    const Material* material;
    bool receiveShadows;
    std::vector<std::uint32_t> indices;
    float depth;
    int copies;
  };
  std::vector<Bucket> buckets;
  const std::vector<std::uint32_t>& pool = c.mesh->indices;
  for (std::size_t i = 0; i < c.members.size(); ++i) {
    const Member& m = c.members[i];
    const Key& k = c.keys[i];
    if (!(v.mask & (1 << std::clamp(k.layer, 0, 31)))) continue;
    if (!frustum.sees(m.center, m.radius)) continue;
    const float depth = glm::dot(m.center - v.position, m.center - v.position);
    // Measured to the sphere's near side: cullDistance 50 with reach 0.5 allows 25, so a member of
    // radius 2 centred 26 away still draws.
    if (k.cullDistance > 0.0f && v.reach >= 0.0f &&
        std::sqrt(depth) - m.radius > k.cullDistance * v.reach)
      continue;
    int level = v.pixels > 0.0f ? lod::levelForCopy(*k.mesh, v.view, v.proj, v.imageHeight, m.center, m.radius,
                                                    m.scale, v.pixels, v.least)
                                : 0;
    level = std::clamp(level, 0, static_cast<int>(m.ranges.size()) - 1);
    const auto& ranges = m.ranges[static_cast<std::size_t>(level)];
    for (std::size_t s = 0; s < ranges.size(); ++s) {
      const auto [start, count] = ranges[s];
      // Must precede the materials lookup: a sub-mesh beyond that list has an empty range.
      if (!count) continue;
      const Material* mat = k.materials[s].get();
      const bool receive = k.receiveShadows;
      auto b = std::find_if(buckets.begin(), buckets.end(),
                            [&](const Bucket& x) { return x.material == mat && x.receiveShadows == receive; });
      if (b == buckets.end()) b = buckets.insert(buckets.end(), Bucket{mat, receive, {}, depth, 0});
      b->indices.insert(b->indices.end(), pool.begin() + start, pool.begin() + start + count);
      b->depth = std::min(b->depth, depth);
      ++b->copies;
    }
  }
  if (buckets.empty()) return;
  c.selection.clear();
  // Buckets are laid end to end: 30 and then 12 indices give starts 0 and 30.
  for (Bucket& b : buckets) {
    out.push_back({c.mesh.get(), b.material, b.receiveShadows, static_cast<std::uint32_t>(c.selection.size()),
                   static_cast<std::uint32_t>(b.indices.size()), b.depth, b.copies});
    c.selection.insert(c.selection.end(), b.indices.begin(), b.indices.end());
  }
  if (!gpu::bindMesh(*c.mesh)) {
    // Takes back just the draws this cell added, leaving those of earlier cells.
    out.resize(out.size() - buckets.size());
    return;
  }
  if (!c.selectionIbo) glGenBuffers(1, &c.selectionIbo);
  // Bound while the cell's vertex array is: its draws read these indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.selectionIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(c.selection.size() * sizeof(std::uint32_t)),
               c.selection.data(), GL_STREAM_DRAW);
}

std::vector<StaticBatches::Draw> StaticBatches::select(const View& v, const Frustum& frustum) {
  std::vector<Draw> out;
  for (auto& [id, c] : cells_) {
    // Rebuilt before the frustum test, which needs the bounds that build computes.
    if (c.dirty) build(c);
    if (frustum.sees(c.center, c.radius)) pick(c, v, frustum, out);
  }
  return out;
}

bool StaticBatches::bind(const Draw& d) { return gpu::bindMesh(*d.cell); }

}  // namespace engine
