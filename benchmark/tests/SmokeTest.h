#pragma once
// Shows a smoke effect at the spawn point for a number of frames.
#include "benchmark/BenchmarkTest.h"
#include "engine/core/Resources.h"

class SmokeTest : public BenchmarkTest {
 public:
  int MaximumFrameCount = 0;
  engine::Template SmokeTemplate;

  engine::Routine Execute() override;
  std::string qualifiedName() const override { return "Benchmarker.BenchmarkTests.SmokeTest"; }
};
