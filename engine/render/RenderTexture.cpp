/*
 * Keeps a colour texture, an optional depth renderbuffer and the framebuffer that joins them, made
 * on first use in the GL context then current. bind, colorName and readPixels go through create,
 * which returns at once while the names belong to the current context and otherwise makes new ones
 * with undefined contents. A static pool lends targets by exact size and depth: getTemporary moves
 * one from the free list to the lent list, and releaseTemporary moves it back.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <string>

#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"

namespace engine {

namespace {
int clampSize(int v) { return std::clamp(v, 1, 8192); }

// Temporary targets are reused across frames; the pool belongs to the one renderer.
struct Pool {
  // Free targets are owned here; lent ones are only watched, so a target its borrower drops
  // without releasing is destroyed and its entry expires.
  std::vector<std::shared_ptr<RenderTexture>> free;
  std::vector<std::weak_ptr<RenderTexture>> lent;
};
Pool& pool() {
  static Pool p;
  return p;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, bool depth, TextureFormat format)
    : width_(clampSize(width)), height_(clampSize(height)), depth_(depth), format_(format) {
  // The asked size is compared with the clamped one: 0x9000 becomes 1x8192 and is reported.
  if (width != width_ || height != height_)
    Log::warning("RenderTexture: size " + std::to_string(width) + "x" + std::to_string(height) + " clamped");
}

RenderTexture::~RenderTexture() { release(); }

void RenderTexture::release() {
  // GL names mean something only in the context that made them. With another one current, deleting
  // could hit unrelated objects with the same numbers, so the names are just forgotten.
  if (context_ && context_ == gl::contextId()) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
  }
  fbo_ = color_ = depthRb_ = 0;
  context_ = 0;
}

bool RenderTexture::create() {
  if (fbo_ && context_ == gl::contextId()) return true;
  release();
  if (!gl::hasContext()) return false;
  // Recorded before anything is made, so that release can delete the parts if the framebuffer
  // turns out incomplete.
  context_ = gl::contextId();
  glGenTextures(1, &color_);
  glBindTexture(GL_TEXTURE_2D, color_);
  const bool hdr = format_ == TextureFormat::RGBAFloat;
  glTexImage2D(GL_TEXTURE_2D, 0, hdr ? GL_RGBA16F : GL_RGBA8, width_, height_, 0, GL_RGBA,
               hdr ? GL_FLOAT : GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (depth_) {
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::error("RenderTexture: framebuffer incomplete at " + std::to_string(width_) + "x" + std::to_string(height_));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    release();
    return false;
  }
  return true;
}

bool RenderTexture::bind() {
  if (!create()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
  return true;
}

// The filter is a public field that may change between draws, so it is applied at each call. The
// texture is left bound on the active unit.
unsigned RenderTexture::colorName() {
  if (!create()) return 0;
  const GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  return color_;
}

std::vector<std::uint8_t> RenderTexture::readPixels() {
  if (!create()) return {};
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // A float target is read as bytes too: GL clamps its channels to 0..1 first.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return out;
}

std::shared_ptr<RenderTexture> RenderTexture::getTemporary(int width, int height, bool depth) {
  width = clampSize(width);
  height = clampSize(height);
  Pool& p = pool();
  std::erase_if(p.lent, [](const std::weak_ptr<RenderTexture>& w) { return w.expired(); });
  // Format is not compared, since the pool makes only the default one. A reused target still has
  // its old pixels and the last borrower's filter.
  auto it = std::find_if(p.free.begin(), p.free.end(),
                         [&](const auto& t) { return t->width() == width && t->height() == height && t->hasDepth() == depth; });
  std::shared_ptr<RenderTexture> t;
  if (it != p.free.end()) {
    t = *it;
    p.free.erase(it);
  } else {
    t = std::make_shared<RenderTexture>(width, height, depth);
  }
  p.lent.push_back(t);
  return t;
}

void RenderTexture::releaseTemporary(const std::shared_ptr<RenderTexture>& target) {
  if (!target) return;
  Pool& p = pool();
  // A second release of the same target finds no entry, so it can't enter the free list twice.
  auto it = std::find_if(p.lent.begin(), p.lent.end(), [&](const auto& w) { return w.lock() == target; });
  if (it == p.lent.end()) {
    Log::warning("RenderTexture: releaseTemporary of a target that was not lent");
    return;
  }
  p.lent.erase(it);
  // The front has waited longest; a ninth free target pushes it out.
  p.free.push_back(target);
  // Keep the pool small; targets of sizes no longer asked for go first.
  if (p.free.size() > 8) p.free.erase(p.free.begin());
}

int RenderTexture::temporaryInUse() {
  Pool& p = pool();
  return static_cast<int>(std::count_if(p.lent.begin(), p.lent.end(), [](const auto& w) { return !w.expired(); }));
}

int RenderTexture::temporaryPooled() { return static_cast<int>(pool().free.size()); }

// Lent targets are untouched and rejoin the pool when released. The context that made the free
// ones must be current, or their GL objects are not deleted.
void RenderTexture::clearPool() { pool().free.clear(); }

}  // namespace engine
