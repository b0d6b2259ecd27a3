#pragma once
// A CPU mesh with generators for the shapes the game builds in code. The GL buffers are made on first
// draw and remade after markChanged().
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vec3 min{0.0f}, max{0.0f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

struct SubMesh {
  std::uint32_t start = 0;  // first index
  std::uint32_t count = 0;
};

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh&) = delete;

  std::vector<Vec3> positions;
  std::vector<Vec3> normals;  // empty: recalculated on upload
  std::vector<Vec2> uvs;      // empty: zero
  std::vector<Vec4> colors;   // empty: white
  std::vector<std::uint32_t> indices;
  // Index ranges drawn with the renderer's materials in turn; empty = one range over every index.
  std::vector<SubMesh> subMeshes;

  // Call after editing the arrays so the next draw uploads them again.
  void markChanged() { ++version_; }
  std::uint64_t version() const { return version_; }
  // Cached until markChanged().
  Bounds bounds() const;
  void recalculateNormals();
  // Drops indices that point past the vertices and logs them; true when everything was valid.
  bool validate();
  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh subMesh(int i) const;
  // The triangles in pieces by the `cell` m square (in x and z) that holds each one's centre, so that
  // culling can leave out the pieces of a long mesh that are out of view. Each piece keeps the
  // sub-meshes and the vertices (normals included) it uses, so the pieces meet without seams.
  std::vector<std::shared_ptr<Mesh>> split(float cell) const;

  // Coarser versions of the mesh for when it is drawn small: `error` is the farthest, in the mesh's
  // own units, a level's surface strays from this mesh's. Levels go coarsest last, each with a larger
  // error than the one before, and need the mesh's sub-meshes (one material each). They are not
  // copied with the mesh nor remade when it is edited.
  struct Lod {
    std::shared_ptr<const Mesh> mesh;
    float error = 0.0f;
  };
  // False, logged, for a level that breaks those rules; the mesh then keeps the levels it had.
  bool addLod(std::shared_ptr<const Mesh> coarser, float error);
  const std::vector<Lod>& lods() const { return lods_; }
  void clearLods() { lods_.clear(); }
  // The coarsest level whose error is within `tolerance` (mesh units): 0 is the mesh itself.
  int lodFor(float tolerance) const;
  const Mesh& lod(int level) const;
  // How far apart two meshes' surfaces lie: the farthest any corner, edge middle or facet middle of
  // either is from the other's surface. An error for a coarser level made some other way.
  static float deviation(const Mesh& a, const Mesh& b);

  // Shapes centred on the origin unless said otherwise.
  static std::shared_ptr<Mesh> box(Vec3 size = Vec3(1.0f));
  static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  // In the xz plane, facing +y.
  static std::shared_ptr<Mesh> plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
  // A ramp rising along +z from height 0 at the back to `size.y` at the front, base on y = 0.
  static std::shared_ptr<Mesh> wedge(Vec3 size = Vec3(1.0f));
  // A grid of (resolution+1)^2 vertices over width x depth with y = height(x, z), corner at the origin.
  static std::shared_ptr<Mesh> terrain(float width, float depth, int resolution,
                                       const std::function<float(float, float)>& height);
  // A quad in the xy plane facing -z (towards a camera looking down +z), for billboards and blits.
  static std::shared_ptr<Mesh> quad(float size = 1.0f);
  // A sphere and a cylinder that carry coarser levels, down to 6 segments (and 4 rings), each about
  // 0.7 times the one before; their errors are the sag of their flat facets.
  static std::shared_ptr<Mesh> sphereWithLods(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> cylinderWithLods(float radius = 0.5f, float height = 2.0f, int segments = 24);

  // GL side, used by the renderer.
  struct Gpu {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint32_t context = 0;
    std::uint64_t version = ~0ull;
    std::uint32_t indexCount = 0;
  };
  Gpu& gpu() const { return gpu_; }

 private:
  std::uint64_t version_ = 0;
  std::vector<Lod> lods_;
  mutable Gpu gpu_;
  mutable std::uint64_t boundsVersion_ = ~0ull;
  mutable Bounds bounds_;
};

}  // namespace engine
