/*
 * Ramps the blit load up and down, one Blur call a frame. Each call borrows a temporary target and
 * gives it back before returning.
 */
#include "benchmark/tests/GpuBlurTest.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

using namespace engine;

Routine GpuBlurTest::Execute() {
  const std::shared_ptr<Texture> source = Textures::load("benchmark_texture");
  if (!source || !BlurMaterial) {
    Log::error("GpuBlurTest: no \"benchmark_texture\" or no blur material");
    co_return;
  }
  for (int i = 0; i < MaximumIterationCount; ++i) {
    Blur(source, i);
    co_await EndOfFrame();
  }
  // With the peak at 10 the frames carry 0 to 9 blits, then 10 down to 1: 20 frames and 100 blits.
  for (int i = MaximumIterationCount; i >= 1; --i) {
    Blur(source, i);
    co_await EndOfFrame();
  }
  CompleteTest();
}

void GpuBlurTest::Blur(const std::shared_ptr<Texture>& source, int count) {
  auto target = RenderTexture::getTemporary(source->width(), source->height());
  for (int i = 0; i < count; ++i) {
    Graphics::setRenderTarget(target);
    Graphics::clear(Vec4(0, 0, 0, 1), true);
    // Each pass reads the source again, so count raises the load, not the blur's strength.
    Graphics::blit(source, target, BlurMaterial.get());
  }
  Graphics::setRenderTarget(nullptr);
  RenderTexture::releaseTemporary(target);
}
