#pragma once
// Blurs "benchmark_texture" on the processor, pixel by pixel, with the box blur.
#include "benchmark/BenchmarkTest.h"

class CpuBlurTest : public BenchmarkTest {
 public:
  int MaximumBlurIterations = 2;  // one more than the repetitions; also each repetition's iterations
  int BlurPower = 5;              // radius in pixels

  engine::Routine Execute() override;
  std::string qualifiedName() const override { return "Benchmarker.BenchmarkTests.CpuBlurTest"; }
};
