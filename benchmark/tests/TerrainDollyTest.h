#pragma once
// Flies the main camera over a terrain from dolly point to dolly point, easing a frame's delta time
// of the remaining way each frame and moving on within 1 unit of a point.
#include <vector>

#include "benchmark/BenchmarkTest.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

class TerrainDollyTest : public BenchmarkTest {
 public:
  int MaximumFramesToPlay = 1000;
  std::vector<engine::Vec3> Points;  // unused: the points come from the terrain template
  engine::Template TerrainTemplate;   // a root with a TerrainPointContainer

  engine::Routine Execute() override;
  std::string qualifiedName() const override { return "Benchmarker.BenchmarkTests.TerrainDollyTest"; }
};
