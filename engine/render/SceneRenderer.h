#pragma once
// Draws the scene from every camera: one shadow map for the sun, opaque batches drawn instanced,
// then blended geometry back to front, then the cameras' image effects (renderer internals).
#include <memory>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatches.h"

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class RenderTexture;
class ScreenPasses;

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;  // copies drawn instanced
  int merged = 0;     // static copies drawn inside merged meshes
  long triangles = 0;  // submitted, shadow pass included
  int cameras = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  bool valid() const { return ok_; }

  void render(RenderTexture& screen, ScreenPasses& passes);
  // Copies of one mesh drawn in the next frame only.
  void queueInstanced(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, std::span<const Mat4> matrices);
  const RenderStats& stats() const { return stats_; }
  // On by default; off draws every mesh in full (to compare against).
  void setLevelsOfDetail(bool on) { lods_ = on; }
  bool levelsOfDetail() const { return lods_; }
  // On by default; off draws static renderers one copy at a time like any other.
  void setStaticMerging(bool on) { merging_ = on; }
  bool staticMerging() const { return merging_; }
  const StaticBatches& staticBatches() const { return statics_; }

 private:
  struct Item {
    const Mesh* mesh;
    const Mesh* drawn;  // the level of `mesh` chosen for the pass being drawn
    const Material* material;
    std::uint32_t subMesh;
    Mat4 model;
    Vec3 center;
    float radius;  // < 0: never culled
    float cullDistance;  // > 0: not drawn beyond it (scaled by the quality level)
    int layer;
    bool castShadows, receiveShadows, billboards;
    bool mirrored;  // negative scale: its triangles wind the other way
    float scale;  // its largest axis scale, for the error of its mesh's levels
    bool merged = false;  // drawn by its static cell in views; a copy of its own only in the shadow map
  };
  struct Queued {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::vector<Mat4> matrices;
  };
  struct View {
    Mat4 view, proj;
    Vec3 position;
    float imageHeight;  // pixels, for choosing meshes' levels of detail
  };

  void collect();
  void shadowPass(const Light* light, const Camera* focus, const RenderTexture& screen);
  // Sets each item's drawn level for a view, letting it stray `pixels` of the image, or at least
  // `least` metres; with levels of detail off, every item draws its full mesh.
  void chooseLevels(const View& v, float pixels, float least);
  void drawCamera(Camera& camera, RenderTexture& target, ScreenPasses& passes);
  void drawItems(const View& v, int mask, bool sky);
  void setSceneUniforms(const View& v);
  void drawSky(const View& v);
  void drawRun(const std::vector<const Item*>& run, std::size_t matrixOffset);
  void drawInstances(const Item& item, std::size_t matrixOffset, std::size_t count);
  using BatchKey = std::tuple<int, std::uintptr_t, std::uintptr_t, std::uint32_t, bool, bool>;
  static BatchKey batchKey(const Item& i);
  void bindMaterial(const Material& m, bool receiveShadows, bool billboards);
  void uploadMatrices(const std::vector<Mat4>& matrices);
  // `identity`: where an identity matrix is in the uploaded instance matrices.
  void drawMerged(const StaticBatches::Draw& d, std::size_t identity);

  // plain_: the mesh shader without shadows or detail; lean_: plain_ with the fog's sky colour per vertex;
  // puff_: particles as soft discs, untextured.
  Shader mesh_, plain_, lean_, depth_, particle_, puff_, sky_;
  unsigned instanceVbo_ = 0, shadowFbo_ = 0, shadowTex_ = 0, emptyVao_ = 0;
  unsigned leanSamplers_[2] = {0, 0};  // mipmapped textures without a blend between levels: repeat, clamp
  int shadowSize_ = 0;
  std::size_t instanceCapacity_ = 0;
  bool ok_ = false;
  bool lods_ = true;
  bool merging_ = true;
  StaticBatches statics_;

  std::vector<Item> items_;
  std::vector<Queued> queued_;
  // Per-frame light state.
  Mat4 lightVP_{1.0f};
  int shadowMode_ = 0;
  float shadowTexel_ = 0.0f;
  Vec3 lightDir_{0, -1, 0}, lightColor_{0.0f};
  float shadowStrength_ = 0.0f;
  RenderStats stats_;
};

}  // namespace engine
