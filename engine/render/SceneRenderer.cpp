/*
 * Draws the scene for each camera with instanced GL calls. render gathers one flat list of items
 * from the scene's objects and the queued instances, fills a single shadow map around the focus
 * camera, then draws the cameras in depth order. Items hold raw pointers to meshes and materials,
 * so the list is good for one frame only. The shadow pass and each camera rewrite the items'
 * chosen detail level and the one shared matrix buffer, so a pass must choose, sort, upload and
 * draw before the next begins. The GL context must be current from construction to destruction.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicRenderer.h"
#include "engine/render/Finite.h"
#include "engine/render/Frustum.h"
#include "engine/render/LevelOfDetail.h"
#include "engine/render/Light.h"
#include "engine/render/MeshGpu.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenPasses.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Half the side, in world units, of the square the shadow map covers: 80 units across, so a 2048
// map has texels of about 0.04 units.
constexpr float kShadowHalfExtent = 40.0f;

bool blended(const Material& m) { return m.blend != BlendMode::Opaque; }

void bindTexture(int unit, unsigned name) {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, name);
}

// A render texture wins over a plain one, and white stands in for neither, so a texture is bound
// whatever the material holds.
unsigned mainTextureOf(const Material& m) {
  if (auto rt = m.getRenderTexture("_MainTex")) return rt->colorName();
  if (auto t = m.mainTexture()) return t->glName();
  return Texture::white()->glName();
}

Vec3 rgb(Vec4 c) { return {c.r, c.g, c.b}; }
// Scene-set values reach the shaders only when finite.
Vec3 finiteOr(Vec3 v, Vec3 fallback) { return isFinite(v) ? v : fallback; }

// A negative determinant means an odd number of flipped axes: scale (-1, 1, 1) gives -1, while
// (-1, -1, 1) gives 1 and is only a half turn.
bool mirrored(const Mat4& model) { return glm::determinant(glm::mat3(model)) < 0.0f; }

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
}  // namespace

// Items share a batch only when all these fields match. The render queue comes first because
// drawItems reads it back by position, and `drawn` must already be chosen for the current view.
auto SceneRenderer::batchKey(const Item& i) -> BatchKey {
  return {i.material->renderQueue, address(i.material), address(i.drawn), i.subMesh, i.receiveShadows, i.mirrored};
}

SceneRenderer::SceneRenderer() {
  using namespace shaders;
  // A shader with its switches set: #version, then the defines, then its parts.
  auto variant = [](std::initializer_list<std::pair<std::string_view, bool>> defines,
                    std::initializer_list<std::string_view> parts) {
    // GLSL wants #version before anything else. Switches that are off are still defined, as 0, so
    // shader parts must test their value and not whether they exist.
    std::string s = "#version 330 core\n";
    for (const auto& [name, on] : defines) s.append("#define ").append(name).append(on ? " 1\n" : " 0\n");
    for (std::string_view p : parts) s.append(p);
    return s;
  };
  auto withInputs = [&](std::string_view body, bool vertexFog = false) {
    return variant({{"VERTEX_FOG", vertexFog}}, {meshInputs, vertexFog ? skyFunctions : "", body});
  };
  auto surface = [&](bool full, bool vertexFog) {
    return variant({{"FULL", full}, {"VERTEX_FOG", vertexFog}}, {skyFunctions, meshFragment});
  };
  // The chain stops at the first program that fails and leaves ok_ false. Lean is the one surface
  // program with fog switched to the vertex stage, and both its stages must be built with the same
  // VERTEX_FOG.
  ok_ = mesh_.build("mesh", withInputs(meshVertex), surface(true, false)) &&
        plain_.build("mesh plain", withInputs(meshVertex), surface(false, false)) &&
        lean_.build("mesh lean", withInputs(meshVertex, true), surface(false, true)) &&
        depth_.build("depth", withInputs(depthVertex), depthFragment) &&
        particle_.build("particle", withInputs(particleVertex), variant({{"TEXTURED", true}}, {particleFragment})) &&
        puff_.build("particle untextured", withInputs(particleVertex), variant({{"TEXTURED", false}}, {particleFragment})) &&
        sky_.build("sky", skyVertex, variant({}, {skyFunctions, skyFragment}));
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  glGenFramebuffers(1, &shadowFbo_);
  glGenTextures(1, &shadowTex_);
  // Sampler 0 repeats and sampler 1 clamps; bindMaterial picks by that index. Both read the
  // nearest mip level only, which takes half the texel reads of a trilinear blend.
  glGenSamplers(2, leanSamplers_);
  for (int i = 0; i < 2; ++i) {
    const GLint wrap = i == 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(leanSamplers_[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(leanSamplers_[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(leanSamplers_[i], GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(leanSamplers_[i], GL_TEXTURE_WRAP_T, wrap);
  }
}

SceneRenderer::~SceneRenderer() {
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteBuffers(1, &instanceVbo_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
  glDeleteSamplers(2, leanSamplers_);
}

// Null or empty input is dropped quietly. The queue shares ownership of mesh and material because
// collect stores bare pointers to them, which must hold until render has drawn the last camera.
void SceneRenderer::queueInstanced(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                                   std::span<const Mat4> matrices) {
  if (!mesh || !material || matrices.empty()) return;
  Queued q{std::move(mesh), std::move(material), {}};
  q.matrices.reserve(matrices.size());
  // A NaN entry would spread to the item's centre and its sort depth, and std::sort needs keys
  // that can be ordered.
  for (const Mat4& m : matrices)
    if (isFiniteMatrix(m)) q.matrices.push_back(m);
  if (q.matrices.size() != matrices.size())
    Log::warning("Graphics: skipped " + std::to_string(matrices.size() - q.matrices.size()) +
                 " instance matrices with non-finite entries");
  queued_.push_back(std::move(q));
}

// Rebuilds the item list for the frame. Scene objects are read only when an engine exists; queued
// instances are added either way.
void SceneRenderer::collect() {
  items_.clear();
  // Static copies are reported between begin and end, so each one must be added afresh every
  // frame.
  statics_.begin();
  std::vector<std::pair<Vec3, int>> cameras;  // where each stands, the layers it draws
  for (const Camera* c : Camera::all()) cameras.emplace_back(c->transform().position(), c->cullingMask);
  std::vector<Vec3> eyes;
  if (Engine::hasCurrent()) Engine::current().forEachObject([&](GameObject& o) {
    for (MeshRenderer* r : o.getComponents<MeshRenderer>()) {
      if (!r->isVisible() || r->materials.empty()) continue;
      const Mat4 model = o.transform().localToWorld();
      // Merged in views; as shadow casters they stay copies, which the software renderer draws faster.
      const bool merged = merging_ && r->isStatic && StaticBatches::takes(*r, model);
      if (merged) statics_.add(*r, model, o.layer);
      const Sphere b = boundingSphere(r->mesh->bounds(), model);
      for (int i = 0; i < r->mesh->subMeshCount(); ++i) {
        // Submeshes beyond the material list take its last entry: three submeshes with two
        // materials use 0, 1, 1.
        const auto& mat = r->materials[static_cast<std::size_t>(std::min<int>(i, static_cast<int>(r->materials.size()) - 1))];
        if (!mat) continue;
        // The mesh goes in twice: as the source of the levels and as the level to draw, which
        // chooseLevels replaces. A cull distance that isn't finite becomes 0, meaning no limit.
        // Merged copies are listed too, for the shadow pass; drawItems skips them.
        items_.push_back({r->mesh.get(), r->mesh.get(), mat.get(), static_cast<std::uint32_t>(i), model, b.center, b.radius,
                          std::isfinite(r->cullDistance) ? r->cullDistance : 0.0f, o.layer, r->castShadows,
                          r->receiveShadows, false, mirrored(model), b.scale, merged});
      }
    }
    for (DynamicRenderer* d : o.getComponents<DynamicRenderer>()) {
      if (!d->isActiveAndEnabled() || !d->material) continue;
      eyes.clear();
      for (const auto& [at, mask] : cameras)
        if (mask & (1 << std::clamp(static_cast<int>(o.layer), 0, 31))) eyes.push_back(at);
      // One mesh serves all the cameras that draw this layer. Its item gets an identity matrix, so
      // the vertices have to be in world space already.
      const Mesh* m = d->drawMesh(eyes);
      if (!m || m->indices.empty()) continue;
      // Never culled (billboards grow past their bounds), but sorted by where they are.
      items_.push_back({m, m, d->material.get(), 0, Mat4(1.0f), m->bounds().center(), -1.0f, 0.0f, o.layer, false, false,
                        d->billboards(), false, 1.0f});
    }
  });
  // While the objects are known alive: a cell whose members changed is built again on its next draw.
  statics_.end();
  // Queued instances use submesh 0 and layer 0, have no cull distance, and both cast and receive
  // shadows.
  for (const Queued& q : queued_) {
    const Bounds local = q.mesh->bounds();
    for (const Mat4& m : q.matrices) {
      const Sphere b = boundingSphere(local, m);
      items_.push_back({q.mesh.get(), q.mesh.get(), q.material.get(), 0, m, b.center, b.radius, 0.0f, 0, true, true, false,
                        mirrored(m), b.scale});
    }
  }
}

void SceneRenderer::uploadMatrices(const std::vector<Mat4>& matrices) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t bytes = matrices.size() * sizeof(Mat4);
  // Growth at least doubles, so a slowly rising count doesn't resize each time: after room for
  // 1000 matrices (64,000 bytes), asking for 1100 (70,400) makes room for 2000.
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan last frame's storage so the driver needn't wait for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices.data());
}

// Sets the mesh level each item draws for this view. It must run before batches are keyed or
// sorted, since both compare `drawn`. `least` is a size in world units below which detail is not
// needed.
void SceneRenderer::chooseLevels(const View& v, float pixels, float least) {
  for (Item& it : items_) {
    it.drawn = it.mesh;
    // A negative radius marks dynamic meshes, which are drawn as they are.
    if (!lods_ || it.radius < 0.0f) continue;
    it.drawn = &it.mesh->lod(
        lod::levelForCopy(*it.mesh, v.view, v.proj, v.imageHeight, it.center, it.radius, it.scale, pixels, least));
  }
}

void SceneRenderer::shadowPass(const Light* light, const Camera* focus, const RenderTexture& screen) {
  const QualityLevel& q = QualitySettings::current();
  // Cleared before the early return, so a frame without shadows doesn't go on sampling the last
  // map.
  shadowMode_ = 0;
  if (!light || !focus || light->shadows == LightShadows::None || q.shadows == LightShadows::None) return;
  // The lower of the two wins: the quality level can reduce what the light asks for but not raise
  // it.
  shadowMode_ = std::min(static_cast<int>(light->shadows), static_cast<int>(q.shadows));
  // Storage and the framebuffer attachment are made again only when the quality level changes the
  // map's size.
  if (shadowSize_ != q.shadowMapSize) {
    shadowSize_ = q.shadowMapSize;
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling then returns the result of a depth comparison instead of the depth, and linear
    // filtering can blend neighbouring results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // With no colour attachment, a GL 3.3 framebuffer is incomplete unless its draw and read
    // buffers are set to none.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
  }
  shadowTexel_ = 1.0f / static_cast<float>(shadowSize_);
  // The square is centred 24 units ahead of the camera (40 * 0.6), so along a level view lined up
  // with it, shadows reach from 16 units behind to 64 ahead.
  const Vec3 centre = focus->transform().position() + focus->transform().forward() * (kShadowHalfExtent * 0.6f);
  // lookAt breaks down when the up vector is parallel to the view, as it would be with a light
  // shining straight down.
  const Vec3 up = std::abs(lightDir_.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // The light's eye stands 200 units back from the centre, and the 1 to 400 range takes in casters
  // up to 199 units towards the light and 200 beyond.
  lightVP_ = glm::ortho(-kShadowHalfExtent, kShadowHalfExtent, -kShadowHalfExtent, kShadowHalfExtent, 1.0f, 400.0f) *
             glm::lookAt(centre - lightDir_ * 200.0f, centre, up);

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  // With culling off, open meshes cast from either side and mirrored models need no change of
  // winding here.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Pushes stored depths away from the light, more on steep slopes, so that lit surfaces don't
  // shadow themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  depth_.use();
  depth_.set("uLightVP", lightVP_);

  // A caster needs no more detail than the focus camera sees of it, nor than one shadow texel holds.
  const RenderTexture* seen = focus->targetTexture ? focus->targetTexture.get() : &screen;
  // Matches the scale drawCamera uses: 1080 screen rows at a render scale of 0.5 count as 540,
  // while a camera with its own target is not scaled.
  const float scale = focus->targetTexture ? 1.0f : std::clamp(q.renderScale, 0.1f, 1.0f);
  chooseLevels({focus->worldToCameraMatrix(), focus->projectionMatrix(), focus->transform().position(),
                static_cast<float>(seen->height()) * scale},
               q.lodPixels, 2.0f * kShadowHalfExtent / static_cast<float>(shadowSize_));
  const Frustum frustum(lightVP_);
  std::vector<const Item*> casters;
  for (const Item& it : items_)
    if (it.castShadows && !blended(*it.material) && frustum.sees(it.center, it.radius)) casters.push_back(&it);
  // Materials play no part in a depth-only pass, so copies that differ only in material share one
  // draw.
  std::sort(casters.begin(), casters.end(), [](const Item* a, const Item* b) {
    return std::make_tuple(address(a->drawn), a->subMesh) < std::make_tuple(address(b->drawn), b->subMesh);
  });
  std::vector<Mat4> matrices;
  matrices.reserve(casters.size());
  for (const Item* it : casters) matrices.push_back(it->model);
  uploadMatrices(matrices);
  // Matrices were uploaded in caster order, so a run's start is also its place in the matrix
  // buffer.
  for (std::size_t start = 0; start < casters.size();) {
    std::size_t end = start + 1;
    while (end < casters.size() && casters[end]->drawn == casters[start]->drawn &&
           casters[end]->subMesh == casters[start]->subMesh)
      ++end;
    drawInstances(*casters[start], start, end - start);
    start = end;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::render(RenderTexture& screen, ScreenPasses& passes) {
  stats_ = {};
  collect();
  const Light* light = Light::main();
  // With no light these stay as they are: a black light from straight above, which leaves the
  // ambient terms.
  lightDir_ = Vec3(0, -1, 0);
  lightColor_ = Vec3(0.0f);
  shadowStrength_ = 0.0f;
  if (light) {
    const Vec3 d = light->direction();
    // A zero or NaN direction fails the length test and falls back to straight down.
    lightDir_ = glm::length(d) > 1e-6f ? glm::normalize(d) : Vec3(0, -1, 0);
    // Negative intensity counts as 0 and a non-finite one as 1.
    const float i = std::isfinite(light->intensity) ? std::max(light->intensity, 0.0f) : 1.0f;
    lightColor_ = finiteOr(rgb(light->color) * i, Vec3(1.0f));
    shadowStrength_ = std::clamp(light->shadowStrength, 0.0f, 1.0f);
  }
  std::vector<Camera*> cameras = Camera::all();
  // Higher depths draw later and so on top; the stable sort keeps Camera::all() order between
  // equals.
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  const Camera* focus = Camera::main();
  if (!focus && !cameras.empty()) focus = cameras.front();
  // One map serves all the cameras, so it is drawn before the first of them. With no main camera
  // it follows the one of lowest depth.
  shadowPass(light, focus, screen);
  for (Camera* c : cameras) {
    RenderTexture& target = c->targetTexture ? *c->targetTexture : screen;
    drawCamera(*c, target, passes);
    ++stats_.cameras;
  }
  // Emptied only after the last camera, because items point at the meshes and materials the queue
  // holds.
  queued_.clear();
}

void SceneRenderer::drawCamera(Camera& camera, RenderTexture& target, ScreenPasses& passes) {
  // With several usable Bloom components on one camera, the last one counts.
  Bloom* bloom = nullptr;
  for (Bloom* b : camera.gameObject().getComponents<Bloom>())
    if (b->isActiveAndEnabled() && b->material) bloom = b;
  const bool toScreen = !camera.targetTexture;
  const float scale = toScreen ? std::clamp(QualitySettings::current().renderScale, 0.1f, 1.0f) : 1.0f;
  std::shared_ptr<RenderTexture> temp;
  // Bloom reads the finished image as a texture, and a reduced scale needs a smaller target:
  // 1280x720 at 0.75 is drawn at 960x540 and then stretched.
  if (bloom || scale < 1.0f) {
    temp = RenderTexture::getTemporary(static_cast<int>(std::lround(static_cast<float>(target.width()) * scale)),
                                       static_cast<int>(std::lround(static_cast<float>(target.height()) * scale)),
                                       true);
    // A camera that keeps what is under it needs that image in the intermediate target too.
    const bool keeps = camera.clearFlags == CameraClearFlags::Depth || camera.clearFlags == CameraClearFlags::Nothing;
    if (keeps && temp->bind()) passes.blit(target.colorName(), nullptr);
  }
  RenderTexture& dest = temp ? *temp : target;
  // A temporary target abandoned here is destroyed with its last pointer rather than pooled.
  if (!dest.bind()) return;

  const RenderSettings& rs = RenderSettings::current();
  const bool sky = camera.clearFlags == CameraClearFlags::Skybox && rs.skyGradient;
  // glClear obeys the write masks, so a mask left off by an earlier pass would keep old depth or
  // colour.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      const Vec4 c = camera.clearFlags == CameraClearFlags::Skybox ? rs.skyColor : camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      // The sky is drawn over every pixel nothing else covers: under it only the depth needs clearing.
      glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }

  // Projection from the target actually drawn into; the camera's own fields decide its shape.
  View v{camera.worldToCameraMatrix(), camera.projectionMatrix(), camera.transform().position(),
         static_cast<float>(dest.height())};
  drawItems(v, camera.cullingMask, sky);

  // Brings the intermediate image into the real target. It goes back to the pool only afterwards,
  // since these passes still read it.
  if (temp) {
    if (bloom)
      passes.bloom(*temp, target, *bloom->material);
    else if (target.bind() && QualitySettings::current().leanShading)
      passes.copyTexels(*temp, target.width(), target.height());
    else if (target.bind())
      passes.blit(temp->colorName(), nullptr);
    RenderTexture::releaseTemporary(temp);
  }
}

// Draws one camera's items: opaque batches near to far, then the sky, then translucent items far
// to near. The matrices are uploaded once in that same order, so an item's place in the sorted
// lists is also its matrix index.
void SceneRenderer::drawItems(const View& v, int mask, bool sky) {
  // Replaces the levels chosen for the shadow pass or the previous camera.
  chooseLevels(v, QualitySettings::current().lodPixels, 0.0f);
  const Frustum frustum(v.proj * v.view);
  const float reach = std::max(QualitySettings::current().drawDistance, 0.0f);
  std::vector<const Item*> opaque, transparent;
  for (const Item& it : items_) {
    if (it.merged || !(mask & (1 << std::clamp(it.layer, 0, 31))) || !frustum.sees(it.center, it.radius)) continue;
    // The sphere's near side is what counts: with a cull distance of 100, a reach of 0.5 and a
    // radius of 5, a copy goes once its centre is more than 55 away.
    if (it.cullDistance > 0.0f && glm::distance(it.center, v.position) - it.radius > it.cullDistance * reach) continue;
    (blended(*it.material) ? transparent : opaque).push_back(&it);
  }
  // Squared distance gives the same order without a root. Depths from the merged draws are
  // compared with it below, so they must be squared too.
  auto depthOf = [&](const Item* it) { return glm::dot(it->center - v.position, it->center - v.position); };
  // Within a batch, near copies first so the depth test spares the fragments behind them.
  // Keys are made once per item: tens of thousands of instances make the sort itself count.
  struct Keyed {
    BatchKey key;
    float depth;
    const Item* item;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(opaque.size());
  for (const Item* it : opaque) keyed.push_back({batchKey(*it), depthOf(it), it});
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.key != b.key ? a.key < b.key : a.depth < b.depth;
  });
  // Batches too go nearest first (by their nearest copy, within a render queue): the road and the
  // trucks then hide the ground behind them before it is shaded.
  // Merged static cells take their place among them by their nearest member.
  struct Batch {
    int queue;
    float depth;
    std::size_t begin, end;  // in `keyed`, then in `opaque`; a merged draw's index at `begin` when merged
    bool merged;
  };
  std::vector<Batch> batches;
  for (std::size_t i = 0; i < keyed.size();) {
    std::size_t end = i + 1;
    while (end < keyed.size() && keyed[end].key == keyed[i].key) ++end;
    // Entries with one key are sorted near first, so the first gives the batch its nearest depth.
    batches.push_back({std::get<0>(keyed[i].key), keyed[i].depth, i, end, false});
    i = end;
  }
  StaticBatches::View sv{v.view, v.proj, v.position, v.imageHeight, lods_ ? QualitySettings::current().lodPixels : 0.0f,
                         0.0f, mask, reach};
  const std::vector<StaticBatches::Draw> merged = statics_.select(sv, frustum);
  for (std::size_t i = 0; i < merged.size(); ++i)
    batches.push_back({merged[i].material->renderQueue, merged[i].depth, i, i, true});
  std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.depth < b.depth;
  });
  // Rebuilds the list in final batch order and turns each batch's range from places in `keyed`
  // into places in `opaque`. Matrix offsets below depend on this.
  opaque.clear();
  for (Batch& b : batches) {
    if (b.merged) continue;
    const std::size_t first = opaque.size();
    for (std::size_t i = b.begin; i < b.end; ++i) opaque.push_back(keyed[i].item);
    b.begin = first, b.end = opaque.size();
  }
  // Blending mixes with what is already there, so within a queue the far items must be drawn
  // first.
  std::stable_sort(transparent.begin(), transparent.end(), [&](const Item* a, const Item* b) {
    if (a->material->renderQueue != b->material->renderQueue) return a->material->renderQueue < b->material->renderQueue;
    return depthOf(a) > depthOf(b);
  });

  std::vector<Mat4> matrices;
  matrices.reserve(opaque.size() + transparent.size());
  for (const Item* it : opaque) matrices.push_back(it->model);
  for (const Item* it : transparent) matrices.push_back(it->model);
  // An identity matrix ends the buffer for merged cells, whose vertices are already in world
  // space. With 5 opaque and 2 translucent items, the translucent ones sit at 5 and 6 and the
  // identity at 7.
  matrices.emplace_back(1.0f);
  uploadMatrices(matrices);

  // Both particle programs are prepared, since bindMaterial picks between them by quality setting.
  for (Shader* s : {&particle_, &puff_}) {
    s->use();
    s->set("uView", v.view);
    s->set("uProj", v.proj);
    s->set("uMainTex", 0);
    s->set("uNearFade", Vec2(kBillboardGone, kBillboardWhole));
  }
  setSceneUniforms(v);
  // The shadow map stays on unit 1 for the whole view; materials use unit 0 for the main texture
  // and 2 for detail.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  std::vector<const Item*> run;
  std::size_t offset = 0;
  // The batch key does not tell billboards apart, so they are kept out of shared runs here. The
  // rest must cover whatever drawRun takes from a run's first item.
  auto sameBatch = [](const Item* a, const Item* b) {
    return a->material == b->material && a->drawn == b->drawn && a->subMesh == b->subMesh &&
           a->receiveShadows == b->receiveShadows && a->mirrored == b->mirrored && !a->billboards;
  };
  for (const Batch& b : batches) {
    if (b.merged) {
      drawMerged(merged[b.begin], matrices.size() - 1);
      continue;
    }
    for (std::size_t i = b.begin; i < b.end;) {
      std::size_t end = i + 1;
      while (end < b.end && sameBatch(opaque[i], opaque[end])) ++end;
      run.assign(opaque.begin() + static_cast<long>(i), opaque.begin() + static_cast<long>(end));
      drawRun(run, offset + i);
      i = end;
    }
  }
  offset += opaque.size();
  // After the opaque items, so covered pixels can fail the depth test, and before the translucent
  // ones, which must blend over it.
  if (sky) drawSky(v);
  // Drawn one at a time, since grouping by material would break the far-to-near order.
  for (std::size_t i = 0; i < transparent.size(); ++i) {
    run.assign(1, transparent[i]);
    drawRun(run, offset + i);
  }
  // Undoes material state for the next camera and the screen passes. A sampler left on unit 0
  // would override the filter and wrap of whatever texture is bound there next.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindSampler(0, 0);
}

// Loads the values that hold for the whole view. Uniforms belong to a program, so each one gets
// its own copy, and bindMaterial can then switch programs freely.
void SceneRenderer::setSceneUniforms(const View& v) {
  const RenderSettings& rs = RenderSettings::current();
  // 0 is no fog; the modes follow as 1 linear, 2 exponential and 3 exponential squared.
  const int fog = rs.fog ? static_cast<int>(rs.fogMode) + 1 : 0;
  const Vec3 ambient = finiteOr(rgb(rs.ambientLight), Vec3(0.4f));
  const float sunSize = std::isfinite(rs.sunSize) ? std::clamp(rs.sunSize, 0.0f, 45.0f) : 0.0f;
  for (Shader* s : {&sky_, &mesh_, &plain_, &lean_}) {
    s->use();
    s->set("uSkyHorizon", finiteOr(rgb(rs.skyColor), Vec3(0.5f)));
    s->set("uSkyZenith", finiteOr(rgb(rs.skyZenithColor), Vec3(0.5f)));
    s->set("uSkyGround", finiteOr(rgb(rs.skyGroundColor), Vec3(0.5f)));
    // Points towards the light, whereas uLightDir below is the way the light travels.
    s->set("uSunDir", -lightDir_);
    s->set("uSunColor", lightColor_);
    // The disc's edge as a cosine: 1.5 degrees gives about 0.9997. No cosine reaches 2, so that
    // value hides the sun.
    s->set("uSunCos", sunSize > 0.0f ? std::cos(glm::radians(sunSize)) : 2.0f);
    s->set("uToneMap", rs.toneMapping ? 1 : 0);
    s->set("uExposure", std::isfinite(rs.exposure) ? std::max(rs.exposure, 0.0f) : 1.0f);
  }
  sky_.use();
  sky_.set("uInvViewProj", glm::inverse(v.proj * v.view));
  for (Shader* s : {&mesh_, &plain_, &lean_}) {
    s->use();
    s->set("uViewProj", v.proj * v.view);
    s->set("uCameraPos", v.position);
    s->set("uMainTex", 0);
    s->set("uShadowMap", 1);
    s->set("uDetailTex", 2);
    s->set("uLightVP", lightVP_);
    s->set("uLightDir", lightDir_);
    s->set("uLightColor", lightColor_);
    s->set("uAmbientSky", ambient);
    s->set("uAmbientGround", finiteOr(rgb(rs.ambientGroundLight), ambient * 0.5f));
    s->set("uShadowStrength", shadowStrength_);
    s->set("uShadowTexel", shadowTexel_);
    s->set("uFogMode", fog);
    s->set("uFogSky", rs.fogFromSky ? 1 : 0);
    s->set("uFogColor", Vec4(finiteOr(rgb(rs.fogColor), Vec3(0.5f)), 1.0f));
    // Start, end and density are checked together: one bad value puts all three back to defaults.
    s->set("uFogParams", finiteOr(Vec3(rs.fogStart, rs.fogEnd, rs.fogDensity), Vec3(50.0f, 300.0f, 0.01f)));
  }
}

void SceneRenderer::drawSky(const View&) {
  sky_.use();
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_FALSE);
  // The core profile needs a vertex array bound even when nothing is read from it. This one has no
  // attributes, so the vertex shader must place the three corners itself.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

// Sets the program, textures and fixed state for one material. The scene uniforms must already be
// loaded for the view. State is set both ways, on and off, so nothing carries over from the
// material before.
void SceneRenderer::bindMaterial(const Material& m, bool receiveShadows, bool billboards) {
  const bool particle = billboards || m.shader == ShaderKind::Particle;
  const bool lean = QualitySettings::current().leanShading;
  if (particle) {
    Shader& s = QualitySettings::current().puffTexture ? particle_ : puff_;
    s.use();
    s.set("uColor", m.color());
    s.set("uSoft", m.mainTexture() || m.getRenderTexture("_MainTex") ? 0 : 1);
  } else {
    const bool lit = m.shader == ShaderKind::Lit;
    const bool detail = lit && QualitySettings::current().surfaceDetail;
    const auto detailTex = detail ? m.getTexture("_DetailTex") : nullptr;
    const float specular = detail ? std::clamp(m.getFloat("_Specular", 0.0f), 0.0f, 4.0f) : 0.0f;
    const int shadows = lit && receiveShadows ? shadowMode_ : 0;
    // The full program runs only when detail, specular or shadows call for it. A lit material with
    // none of them gets the plain one, or the lean one under lean shading.
    Shader& s = detailTex || specular > 0.0f || shadows > 0 ? mesh_ : lean ? lean_ : plain_;
    s.use();
    s.set("uColor", m.color());
    // Scrolling textures grow their offset without bound; on a repeating texture only the fraction
    // matters, and keeping it small keeps the shader's sums precise.
    Vec2 offset = m.textureOffset();
    const auto tex = m.mainTexture();
    // An offset of 12.25 becomes 0.25 and -0.25 becomes 0.75. A clamped texture keeps its whole
    // offset, because there whole steps do change the picture.
    if (!tex || tex->wrap == WrapMode::Repeat) offset -= glm::floor(offset);
    s.set("uUvST", Vec4(m.textureScale(), offset));
    s.set("uMapping", static_cast<int>(m.mapping));
    s.set("uLit", lit ? 1 : 0);
    s.set("uShadows", shadows);
    s.set("uDetail", detailTex ? Vec2(m.getFloat("_DetailScale", 0.1f), std::clamp(m.getFloat("_DetailStrength", 0.5f), 0.0f, 1.0f))
                               : Vec2(0.0f));
    if (detailTex) bindTexture(2, detailTex->glName());
    s.set("uSpecular", Vec2(specular, std::clamp(m.getFloat("_Shininess", 32.0f), 1.0f, 512.0f)));
  }
  bindTexture(0, mainTextureOf(m));
  // Sampler state overrides the texture's own; render textures carry no mip levels to choose from.
  const auto main = m.getRenderTexture("_MainTex") ? nullptr : m.mainTexture();
  // Puffs are soft clouds: a blend between mip levels never shows on them, at any level.
  const bool leanMips = (lean || particle) && main && main->mipmaps() && main->filter == FilterMode::Trilinear;
  // Sampler 0 hands control back to the texture's own settings, so it is set for each material.
  glBindSampler(0, leanMips ? leanSamplers_[main->wrap == WrapMode::Repeat ? 0 : 1] : 0);
  if (m.depthOffset != 0.0f && std::isfinite(m.depthOffset)) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // A positive depthOffset pulls the surface towards the camera, so that it wins over one lying
    // in the same plane.
    glPolygonOffset(-1.0f, -m.depthOffset);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  if (m.blend == BlendMode::Opaque) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  } else {
    glEnable(GL_BLEND);
    // Alpha adds up as coverage in both modes: 0.5 drawn over 0.5 gives 0.75. Only the colour
    // differs, with additive leaving what is beneath undimmed.
    glBlendFuncSeparate(GL_SRC_ALPHA, m.blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                        GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are tested against depth but don't write it, so they can't hide one
    // another.
    glDepthMask(GL_FALSE);
  }
  if (m.doubleSided || particle)
    glDisable(GL_CULL_FACE);
  else
    glEnable(GL_CULL_FACE);
}

// The first item's material and flags stand for the whole run, which must not be empty.
void SceneRenderer::drawRun(const std::vector<const Item*>& run, std::size_t matrixOffset) {
  const Item& first = *run.front();
  bindMaterial(*first.material, first.receiveShadows, first.billboards);
  // Our winding is clockwise after view space flips z; a mirrored model flips it back.
  glFrontFace(first.mirrored ? GL_CCW : GL_CW);
  drawInstances(first, matrixOffset, run.size());
}

// `identity` is the index of the identity matrix that drawItems put at the end of the buffer.
void SceneRenderer::drawMerged(const StaticBatches::Draw& d, std::size_t identity) {
  bindMaterial(*d.material, d.receiveShadows, false);
  glFrontFace(GL_CW);  // mirrored copies were turned when they were merged
  if (!d.count || !StaticBatches::bind(d)) return;
  gpu::setInstanceMatrices(instanceVbo_, identity * sizeof(Mat4));
  // The start counts indices while GL wants bytes: 300 becomes 1200.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<std::size_t>(d.start) * sizeof(std::uint32_t)), 1);
  ++stats_.drawCalls;
  stats_.merged += d.copies;
  stats_.triangles += static_cast<long>(d.count / 3);
}

// Draws `count` copies, reading matrices from `matrixOffset` on, counted in matrices and not
// bytes. The last upload must match the caller's order. The shadow pass comes through here too, so
// its draws are part of the stats.
void SceneRenderer::drawInstances(const Item& item, std::size_t matrixOffset, std::size_t count) {
  const Mesh& mesh = *item.drawn;
  if (!gpu::bindMesh(mesh)) return;
  gpu::setInstanceMatrices(instanceVbo_, matrixOffset * sizeof(Mat4));
  const Mesh::Gpu& g = mesh.gpu();
  const SubMesh sm = mesh.subMesh(static_cast<int>(item.subMesh));
  // The range is cut to the indices actually uploaded: start 90 and count 30 of 100 draws 10, and
  // a start past the end draws nothing.
  const std::uint32_t start = std::min(sm.start, g.indexCount);
  const std::uint32_t indices = std::min(sm.count, g.indexCount - start);
  if (!indices) return;
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indices), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<std::size_t>(start) * sizeof(std::uint32_t)),
                          static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  stats_.instances += static_cast<int>(count);
  stats_.triangles += static_cast<long>(indices / 3) * static_cast<long>(count);
}

}  // namespace engine
