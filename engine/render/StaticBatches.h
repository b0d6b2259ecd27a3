#pragma once
// Static renderers merged into one vertex buffer per square cell of the ground (renderer internals).
// Every level of every member is baked into its cell in world space once; each view then picks, per
// member, whether it is seen and at which level, and draws those index ranges as one draw per material
// and cell: a thousand props become a few dozen draws. Shadow casters stay copies (SceneRenderer):
// merged, the software renderer drew the shadow map slower.
//
// No object is ever kept: each frame the scene's static renderers are gathered again and compared, by
// value, with what a cell was built from. A member moved, removed, disabled, re-meshed or re-materialed
// makes its cell differ and be built again on its next draw; nothing of a gone object is read.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Frustum.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;

class StaticBatches {
 public:
  // The view a selection is made for.
  struct View {
    Mat4 view, proj;
    Vec3 position;
    float imageHeight;
    float pixels, least;  // levels of detail: see lod::levelForCopy; pixels <= 0 draws every member in full
    int mask = ~0;        // layers drawn
    float reach = 0.0f;   // the quality level's draw distance scale (cull distances); < 0: ignored
  };
  // One draw: an index range of a cell's selection, with one material.
  struct Draw {
    const Mesh* cell;
    const Material* material;
    bool receiveShadows;
    std::uint32_t start, count;  // in indices of the cell's selection buffer
    float depth;  // squared distance of its nearest member's centre
    int copies;   // members in it
  };

  explicit StaticBatches(float cellSize = 128.0f);
  ~StaticBatches();
  StaticBatches(const StaticBatches&) = delete;
  StaticBatches& operator=(const StaticBatches&) = delete;

  // Whether a renderer is drawn merged: static, visible, opaque and finitely placed.
  static bool takes(const MeshRenderer& r, const Mat4& model);
  // Gathering, each frame: begin, add every renderer `takes` accepted, end.
  void begin();
  void add(const MeshRenderer& r, const Mat4& model, int layer);
  void end();

  // Picks what `v` sees within `frustum` and uploads each seen cell's indices; the draws stay valid
  // until the next select or end.
  std::vector<Draw> select(const View& v, const Frustum& frustum);
  // Binds a draw's cell; false when it has nothing to draw.
  static bool bind(const Draw& d);

  int cells() const { return static_cast<int>(cells_.size()); }
  // Cells built again since the renderer started (to test that changes rebuild, and only then).
  long rebuilds() const { return rebuilds_; }

 private:
  // What a member was built from, compared by value each frame. The shared pointers keep the mesh and
  // materials alive, so a new one can never take an old one's address.
  struct Key {
    std::shared_ptr<const Mesh> mesh;
    std::uint64_t version;
    std::size_t levels;
    std::vector<std::shared_ptr<Material>> materials;  // one per sub-mesh
    Mat4 model;
    int layer;
    float cullDistance;
    bool receiveShadows;
  };
  struct Member {
    Vec3 center;
    float radius, scale;
    // Per level, per sub-mesh: an index range of the cell's mesh.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> ranges;
  };
  struct Cell {
    std::vector<Key> keys;
    std::size_t gathered = 0;  // members seen so far this frame
    std::vector<Member> members;
    std::shared_ptr<Mesh> mesh;  // every level of every member; its indices are the pool ranges point into
    Vec3 center{0.0f};
    float radius = 0.0f;
    bool dirty = true;
    unsigned selectionIbo = 0;
    std::vector<std::uint32_t> selection;
  };
  using CellId = std::pair<int, int>;

  CellId cellOf(Vec3 p) const;
  void build(Cell& c);
  void pick(Cell& c, const View& v, const Frustum& frustum, std::vector<Draw>& out);

  float cellSize_;
  std::map<CellId, Cell> cells_;
  long rebuilds_ = 0;
};

}  // namespace engine
