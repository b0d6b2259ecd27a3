#pragma once
// The device benchmark's data: the graphics tiers, the test assets in run order, and the textures,
// templates and materials they use.
#include <memory>
#include <vector>

#include "benchmark/BenchmarkTest.h"
#include "benchmark/GraphicsTier.h"
#include "engine/core/Resources.h"

namespace content::benchmarking {

// Projectiles fly on a layer of their own that does not collide with itself.
inline constexpr int kProjectileLayer = 20;

// Position i holds the tier of quality level i. A lower score is a faster device.
const std::vector<std::shared_ptr<GraphicsTier>>& graphicsTiers();

// The nine tests, in the order the benchmark scene runs them (after registerResources).
std::vector<std::shared_ptr<BenchmarkTest>> sceneTests();

// Registers "benchmark_texture", the "PerformanceTrackingCanvas" template and the tests' templates
// ("Benchmark/Projectile", "Benchmark/Smoke", "Benchmark/Sparks", "Benchmark/Terrain").
void registerResources();

engine::Template projectileTemplate();
engine::Template smokeTemplate();
engine::Template sparksTemplate();
engine::Template terrainTemplate();

}  // namespace content::benchmarking
