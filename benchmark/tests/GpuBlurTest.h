#pragma once
// Blits "benchmark_texture" through a blur material into a temporary render target, 0 up to the
// peak and back down to 1 blits a frame.
#include <memory>

#include "benchmark/BenchmarkTest.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

class GpuBlurTest : public BenchmarkTest {
 public:
  int MaximumIterationCount = 10;  // peak blits in one frame
  std::shared_ptr<engine::Material> BlurMaterial;

  engine::Routine Execute() override;
  std::string qualifiedName() const override { return "Benchmarker.BenchmarkTests.GpuBlurTest"; }

 private:
  void Blur(const std::shared_ptr<engine::Texture>& source, int count);
};
