#pragma once
// Fires a fan of rigid-body projectiles from the spawn point every frame and keeps them all alive
// until the end: with the defaults 500 frames of 100, 50,000 bodies.
#include "benchmark/BenchmarkTest.h"
#include "engine/core/Resources.h"

class ProjectileTest : public BenchmarkTest {
 public:
  int MaximumFramesToPlay = 500;
  int PerFrameInstanceCount = 100;
  engine::Template ProjectileTemplate;  // a root with a Rigidbody
  // While the test runs, frames are drawn at most this often (seconds; 0: every frame): the test
  // weighs the physics, and its frames need not wait on pictures of a cloud nobody watches.
  float DrawInterval = 0.0f;

  engine::Routine Execute() override;
  std::string qualifiedName() const override { return "Benchmarker.BenchmarkTests.ProjectileTest"; }
};
