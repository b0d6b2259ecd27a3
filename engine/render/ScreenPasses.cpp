/*
 * Draws textured triangles over the bound render target: whole-target passes that copy, filter or
 * bloom an image, and batches of coloured overlay quads. Each pass first resets the blend and
 * depth state, then picks a shader, sets its uniforms, binds its inputs and draws. The full-screen
 * passes share one vertex array without attributes, while the overlay streams its vertices through
 * a buffer of its own. Apart from bloom, which binds its own targets, the caller must bind the
 * target first. GL state is not restored afterwards.
 */
#include "engine/render/ScreenPasses.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
struct OverlayVertex {
  Vec2 position;
  Vec2 uv;
  Vec4 color;
  Vec2 outline;  // from, slope
};

void bindTexture(int unit, unsigned name) {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, name);
}

// A quad without a texture samples white, leaving its vertex colour to decide the result.
unsigned textureOf(const std::shared_ptr<Texture>& t) {
  return t ? t->glName() : Texture::white()->glName();
}

// Turns off depth testing, depth writes and culling as well as blending. Depth writes stay off
// after the pass, so later drawing or clearing of depth has to enable them again.
void noBlend() {
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
}
}  // namespace

ScreenPasses::ScreenPasses() {
  using namespace shaders;
  // The chain stops at the first shader that fails to build and leaves ok_ false; the GL objects
  // below are created either way.
  ok_ = blit_.build("blit", fullscreenVertex, blitFragment) && fetch_.build("texel copy", fullscreenVertex, fetchFragment) &&
        blur3x3_.build("blur3x3", fullscreenVertex, blur3x3Fragment) && bright_.build("bright", fullscreenVertex, brightFragment) &&
        blur_.build("blur", fullscreenVertex, blurFragment) &&
        combine_.build("combine", fullscreenVertex, combineFragment) &&
        overlay_.build("overlay", overlayVertex, overlayFragment);
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &overlayVao_);
  glGenBuffers(1, &overlayVbo_);
  glBindVertexArray(overlayVao_);
  // The buffer must be bound before the attribute pointers are set, since each pointer records the
  // buffer bound at that moment. Locations 0 to 3 have to agree with the overlay vertex shader's
  // inputs.
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, outline)));
  glBindVertexArray(0);
}

ScreenPasses::~ScreenPasses() {
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &overlayVao_);
  glDeleteBuffers(1, &overlayVbo_);
}

void ScreenPasses::drawFullscreen() {
  // No vertex data is read: the vertex shader has to place the three corners itself, and one
  // triangle covers the target.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void ScreenPasses::blit(unsigned source, const Material* material, int sourceWidth, int sourceHeight) {
  noBlend();
  if (material && material->blend != BlendMode::Opaque) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, material->blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  }
  // A Bloom material gives just the bright pass here; the blur and the combine happen in bloom().
  if (material && material->shader == ShaderKind::Bloom) {
    bright_.use();
    bright_.set("uThreshold", material->getFloat("_Threshold", 0.8f));
  } else if (material && material->shader == ShaderKind::Blur) {
    blur3x3_.use();
    const float r = material->getFloat("_Radius", 1.0f);
    // The step is the radius in texture coordinates: radius 1 on a source 200 wide gives 0.005.
    // The default size of 1 would make it span the whole texture, so Blur materials need the real
    // size.
    blur3x3_.set("uStep", Vec2(r / static_cast<float>(std::max(1, sourceWidth)), r / static_cast<float>(std::max(1, sourceHeight))));
    blur3x3_.set("uColor", material->color());
  } else {
    blit_.use();
    const Vec2 scale = material ? material->textureScale() : Vec2(1.0f);
    const Vec2 offset = material ? material->textureOffset() : Vec2(0.0f);
    blit_.set("uUvST", Vec4(scale, offset));
    blit_.set("uColor", material ? material->color() : Vec4(1.0f));
  }
  bindTexture(0, source);
  drawFullscreen();
}

void ScreenPasses::copyTexels(RenderTexture& source, int targetWidth, int targetHeight) {
  noBlend();
  fetch_.use();
  // Source texels per target pixel: a source 320 wide on a target 1280 wide gives 0.25, so four
  // pixels share a texel.
  fetch_.set("uScale", Vec2(static_cast<float>(source.width()) / static_cast<float>(std::max(1, targetWidth)),
                            static_cast<float>(source.height()) / static_cast<float>(std::max(1, targetHeight))));
  bindTexture(0, source.colorName());
  drawFullscreen();
}

void ScreenPasses::bloom(RenderTexture& source, RenderTexture& destination, const Material& material) {
  noBlend();
  // Blur at quarter size: cheaper and wider for the same taps.
  const int w = std::max(1, source.width() / 4), h = std::max(1, source.height() / 4);
  auto a = RenderTexture::getTemporary(w, h);
  auto b = RenderTexture::getTemporary(w, h);
  if (a->bind()) {
    bright_.use();
    bright_.set("uThreshold", material.getFloat("_Threshold", 0.8f));
    bindTexture(0, source.colorName());
    drawFullscreen();
    // The material's count is truncated and held to 1 to 8, which bounds the cost; each pass is
    // two full-screen draws.
    const int passes = std::clamp(static_cast<int>(material.getFloat("_Iterations", 2.0f)), 1, 8);
    blur_.use();
    // Each pass blurs across from a into b, then down from b back into a. A texture is never read
    // while it is being drawn to, and the result ends in a whatever the count.
    for (int i = 0; i < passes; ++i) {
      b->bind();
      blur_.set("uStep", Vec2(1.0f / static_cast<float>(w), 0.0f));
      bindTexture(0, a->colorName());
      drawFullscreen();
      a->bind();
      blur_.set("uStep", Vec2(0.0f, 1.0f / static_cast<float>(h)));
      bindTexture(0, b->colorName());
      drawFullscreen();
    }
  }
  if (destination.bind()) {
    combine_.use();
    combine_.set("uMainTex", 0);
    combine_.set("uBloomTex", 1);
    combine_.set("uIntensity", material.getFloat("_Intensity", 1.0f));
    combine_.set("uColor", material.color());
    // Fetch names first: fetching binds on the active unit.
    const unsigned base = source.colorName(), glow = a->colorName();
    bindTexture(0, base);
    bindTexture(1, glow);
    drawFullscreen();
    // Leaves unit 1 empty and unit 0 active, so later binds that don't choose a unit land on unit
    // 0.
    bindTexture(1, 0);
    glActiveTexture(GL_TEXTURE0);
  }
  RenderTexture::releaseTemporary(a);
  RenderTexture::releaseTemporary(b);
}

void ScreenPasses::overlay(const std::vector<OverlayQuad>& quads, int width, int height) {
  if (quads.empty()) return;
  std::vector<OverlayVertex> verts;
  // Six vertices per quad, two triangles; the draw offsets below rely on this fixed count.
  verts.reserve(quads.size() * 6);
  for (const OverlayQuad& q : quads) {
    // Screen y runs down, texture v runs up: the quad's top edge takes uvMax.y.
    const Vec2 o(q.outlineFrom, q.outlineSlope);
    const OverlayVertex tl{q.min, {q.uvMin.x, q.uvMax.y}, q.color, o}, tr{{q.max.x, q.min.y}, q.uvMax, q.color, o},
        br{q.max, {q.uvMax.x, q.uvMin.y}, q.color, o}, bl{{q.min.x, q.max.y}, q.uvMin, q.color, o};
    verts.insert(verts.end(), {tl, tr, br, tl, br, bl});
  }
  // A vertex with a NaN or infinite position moves to the origin instead of being removed, which
  // keeps the six per quad intact.
  for (auto& v : verts)
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) v.position = Vec2(0.0f);
  noBlend();
  glEnable(GL_BLEND);
  // Alpha adds up as coverage: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. Using the colour
  // factors for alpha too would give 0.5 and make the target more transparent than what was drawn.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  overlay_.use();
  overlay_.set("uScreen", Vec2(static_cast<float>(width), static_cast<float>(height)));
  glBindVertexArray(overlayVao_);
  glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(OverlayVertex)), verts.data(),
               GL_STREAM_DRAW);
  // One draw per run of quads sharing a texture, keeping their order.
  std::size_t start = 0;
  // Quads with textures A, A, B give two draws: 12 vertices from 0, then 6 from 12. A, B, A needs
  // three, because merging the two A quads would change what overlaps what.
  while (start < quads.size()) {
    std::size_t end = start + 1;
    while (end < quads.size() && quads[end].texture == quads[start].texture) ++end;
    bindTexture(0, textureOf(quads[start].texture));
    glBindVertexArray(overlayVao_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
    start = end;
  }
  glDisable(GL_BLEND);
}

}  // namespace engine
