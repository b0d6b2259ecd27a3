/*
 * Runs LinearBlur on a loaded texture, yielding a frame after each repetition.
 */
#include "benchmark/tests/CpuBlurTest.h"

#include "benchmark/utils/LinearBlur.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

using namespace engine;

Routine CpuBlurTest::Execute() {
  const std::shared_ptr<Texture> source = Textures::load("benchmark_texture");
  if (!source) {
    Log::error("CpuBlurTest: no \"benchmark_texture\"");
    co_return;
  }
  // Starts at 1, so the default limit of 2 gives one repetition, itself made of two iterations.
  for (int counter = 1; counter < MaximumBlurIterations; ++counter) {
    LinearBlur blur;
    blur.Blur(source, BlurPower, MaximumBlurIterations);
    co_await NextFrame();
  }
  CompleteTest();
}
