#pragma once
// Renders a particle effect under a bloom effect on the main camera for a number of frames.
#include <memory>

#include "benchmark/BenchmarkTest.h"
#include "engine/core/Resources.h"

namespace engine {
class Material;
}

class BloomTest : public BenchmarkTest {
 public:
  int MaximumCapturedFrameCount = 100;
  engine::Template ParticleSystemTemplate;
  std::shared_ptr<engine::Material> BloomMaterial;

  engine::Routine Execute() override;
  std::string qualifiedName() const override { return "Benchmarker.BenchmarkTests.BloomTest"; }
};
