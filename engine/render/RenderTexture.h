#pragma once
// An offscreen target: a colour texture and a depth buffer. The GL framebuffer is made on first use,
// so targets can be created and sized with no context.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture {
 public:
  RenderTexture(int width, int height, bool depth = true, TextureFormat format = TextureFormat::RGBA8);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool hasDepth() const { return depth_; }
  TextureFormat format() const { return format_; }
  FilterMode filter = FilterMode::Bilinear;

  // Binds the framebuffer for drawing; false without a context or when it can't be made.
  bool bind();
  unsigned colorName();
  // The colour contents as RGBA8 rows from the bottom; empty without a context.
  std::vector<std::uint8_t> readPixels();

  // A pooled target of that size (with a depth buffer only when asked); hand it back with
  // releaseTemporary. Sizes below 1 become 1.
  static std::shared_ptr<RenderTexture> getTemporary(int width, int height, bool depth = false);
  static void releaseTemporary(const std::shared_ptr<RenderTexture>& target);
  // Targets handed out and not yet released, and those waiting in the pool.
  static int temporaryInUse();
  static int temporaryPooled();
  // Frees every pooled target (on context loss and in tests).
  static void clearPool();

 private:
  bool create();
  void release();

  int width_, height_;
  bool depth_;
  TextureFormat format_;
  unsigned fbo_ = 0, color_ = 0, depthRb_ = 0;
  std::uint32_t context_ = 0;
};

}  // namespace engine
