#pragma once
// Full-screen passes (blits, bloom) and the overlay, on the current context (renderer internals).
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Overlay.h"
#include "engine/render/Shader.h"

namespace engine {

class RenderTexture;

class ScreenPasses {
 public:
  ScreenPasses();
  ~ScreenPasses();
  ScreenPasses(const ScreenPasses&) = delete;
  ScreenPasses& operator=(const ScreenPasses&) = delete;
  bool valid() const { return ok_; }

  // Draws texture `source` (of the given size) over the bound target through `material`
  // (null: a plain copy).
  void blit(unsigned source, const Material* material, int sourceWidth = 1, int sourceHeight = 1);
  // Stretches `source` over the bound target of the given size without filtering: each texel covers
  // a block. Cheaper than a filtered blit on a software rasteriser.
  void copyTexels(RenderTexture& source, int targetWidth, int targetHeight);
  // Bright pass, blur and add of `source` into the bound target, with the material's
  // "_Threshold", "_Intensity" and "_Color".
  void bloom(RenderTexture& source, RenderTexture& destination, const Material& material);
  void overlay(const std::vector<OverlayQuad>& quads, int width, int height);

 private:
  void drawFullscreen();
  Shader blit_, fetch_, blur3x3_, bright_, blur_, combine_, overlay_;
  unsigned emptyVao_ = 0, overlayVao_ = 0, overlayVbo_ = 0;
  bool ok_ = false;
};

}  // namespace engine
