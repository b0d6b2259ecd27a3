/*
 * Runs immediate draws against RenderSystem::current() and draws nothing when there is none. A
 * blit binds its destination, makes one full-screen pass and then rebinds the target last given to
 * setRenderTarget(), so a later clear() still lands there. That target is held weakly: once its
 * owners drop it, drawing falls back to the screen. Instanced meshes are not drawn here but queued
 * on the scene renderer.
 */
#include "engine/render/Graphics.h"

#include <epoxy/gl.h>

#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenPasses.h"
#include "engine/render/Texture.h"

namespace engine::Graphics {

namespace {
// Bound target for clear() and blits; null means the screen. Only meaningful while a context lives.
std::weak_ptr<RenderTexture> currentTarget;

// False when there is no render system, no screen or the bind fails; callers must then skip their
// GL calls.
bool bindTarget(const std::shared_ptr<RenderTexture>& target) {
  RenderSystem* rs = RenderSystem::current();
  if (!rs) return false;
  if (target) return target->bind();
  return rs->screen() && rs->screen()->bind();
}

void blitName(unsigned source, int width, int height, const std::shared_ptr<RenderTexture>& destination,
              const Material* material) {
  RenderSystem* rs = RenderSystem::current();
  if (!rs || !source) return;
  if (bindTarget(destination)) rs->passes()->blit(source, material, width, height);
  // Restores the target even when the bind above failed and the pass was skipped.
  bindTarget(currentTarget.lock());
}
}  // namespace

void blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
          const Material* material) {
  if (!RenderSystem::current() || !source) return;
  if (source == destination) {
    // Reading and writing one texture is undefined; go through a temporary.
    auto temp = RenderTexture::getTemporary(source->width(), source->height());
    // The copy takes no material, so the material's effect is applied once, in the second pass.
    blitName(source->colorName(), source->width(), source->height(), temp, nullptr);
    blitName(temp->colorName(), temp->width(), temp->height(), destination, material);
    RenderTexture::releaseTemporary(temp);
    return;
  }
  blitName(source->colorName(), source->width(), source->height(), destination, material);
}

void blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
          const Material* material) {
  if (!RenderSystem::current() || !source) return;
  blitName(source->glName(), source->width(), source->height(), destination, material);
}

void setRenderTarget(const std::shared_ptr<RenderTexture>& target) {
  currentTarget = target;
  bindTarget(target);
}

void clear(Vec4 color, bool depth) {
  if (!bindTarget(currentTarget.lock())) return;
  glClearColor(color.r, color.g, color.b, color.a);
  // glClear obeys the write masks, so one left off by an earlier draw would keep old colour or
  // depth.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (depth) glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void clearDepth() {
  if (!bindTarget(currentTarget.lock())) return;
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void drawMeshInstanced(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, std::span<const Mat4> matrices) {
  RenderSystem* rs = RenderSystem::current();
  if (rs && rs->sceneRenderer()) rs->sceneRenderer()->queueInstanced(std::move(mesh), std::move(material), matrices);
}

}  // namespace engine::Graphics
