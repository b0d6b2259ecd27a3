#include "content/scenes/BenchmarkAssets.h"

#include <cmath>

#include "benchmark/PerformanceTracker.h"
#include "benchmark/tests/BloomTest.h"
#include "benchmark/tests/CompressionTest.h"
#include "benchmark/tests/CpuBlurTest.h"
#include "benchmark/tests/DiskTest.h"
#include "benchmark/tests/GpuBlurTest.h"
#include "benchmark/tests/ProjectileTest.h"
#include "benchmark/tests/SmokeTest.h"
#include "benchmark/tests/SortingTest.h"
#include "benchmark/tests/TerrainDollyTest.h"
#include "benchmark/utils/TerrainPointContainer.h"
#include "content/build/Builder.h"
#include "content/build/UiBuilder.h"
#include "content/templates/Effects.h"
#include "content/textures/Noise.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace content::benchmarking {
namespace {

constexpr std::uint32_t kSeed = 4101u;
float hash(int x, int y) { return noise::hash(x, y, kSeed); }

// Rings, stripes and grain: detail at every scale, so a blur has something to do.
std::shared_ptr<Texture> makeBenchmarkTexture() {
  constexpr int n = 1024;
  auto t = std::make_shared<Texture>(n, n, TextureFormat::RGBA8, false);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x) / n - 0.5f, v = static_cast<float>(y) / n - 0.5f;
      const float ring = 0.5f + 0.5f * std::sin(std::sqrt(u * u + v * v) * 90.0f);
      const float stripe = ((x / 16 + y / 16) % 2) ? 1.0f : 0.35f;
      const float grain = hash(x, y);
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
      p[0] = static_cast<std::uint8_t>(255.0f * (0.55f * ring + 0.45f * grain));
      p[1] = static_cast<std::uint8_t>(255.0f * (0.6f * stripe * ring + 0.2f * grain));
      p[2] = static_cast<std::uint8_t>(255.0f * (0.3f + 0.5f * stripe * (1.0f - ring)));
      p[3] = 255;
    }
  t->setRawPixels(px);
  return t;
}

// Sand in the valleys, rock on the ridges, with grain.
std::shared_ptr<Texture> makeTerrainTexture() {
  constexpr int n = 512;
  auto t = std::make_shared<Texture>(n, n, TextureFormat::RGBA8, true);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float g = 0.75f + 0.25f * hash(x, y);
      const float band = 0.5f + 0.5f * std::sin(static_cast<float>(x + y) * 0.05f + 3.0f * hash(x / 32, y / 32));
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
      p[0] = static_cast<std::uint8_t>(g * (190 + 40 * band));
      p[1] = static_cast<std::uint8_t>(g * (140 + 30 * band));
      p[2] = static_cast<std::uint8_t>(g * (90 + 20 * band));
      p[3] = 255;
    }
  t->setRawPixels(px);
  t->filter = FilterMode::Trilinear;
  return t;
}

// Dunes and ridges over 240 m, with a canyon along z where the camera flies.
float terrainHeight(float x, float z) {
  const float cx = x - 120.0f;
  const float canyon = 14.0f * (1.0f - std::exp(-cx * cx / 900.0f));
  return canyon + 4.0f * std::sin(x * 0.07f) * std::cos(z * 0.05f) + 2.5f * std::sin(z * 0.13f + x * 0.02f);
}

void registerTemplates() {
  Resources::registerTemplate("Benchmark/Projectile", [](GameObject& root) {
    static auto mesh = Mesh::sphere(0.5f, 6, 4);
    static auto material = lit(rgb(255, 140, 40));
    root.layer = kProjectileLayer;
    root.transform().setLocalScale(Vec3(0.16f));
    auto* r = root.addComponent<MeshRenderer>(mesh, material);
    r->castShadows = false;
    root.addComponent<SphereCollider>();
    root.addComponent<Rigidbody>()->setMass(0.2f);
  });
  // The effects rise from a few metres above the spawn point, into the middle of the camera's view:
  // big, soft, overlapping billboards, so drawing them weighs on the graphics.
  Resources::registerTemplate("Benchmark/Smoke", [](GameObject& root) {
    effects::Burst b{rgb(215, 212, 205, 0.4f), 4.0f, 5.0f, 2.5f, 1500.0f, true, -0.05f, 30.0f, 1000};
    ParticleSystem& p = effects::particles("Plume", root, b, Vec3(0, 6, 0), euler(-90, 0, 0));
    p.endSizeMultiplier = 2.5f;
    p.coneRadius = 0.6f;
    p.material->blend = BlendMode::Alpha;
  });
  Resources::registerTemplate("Benchmark/Sparks", [](GameObject& root) {
    effects::Burst b{{1.0f, 0.85f, 0.45f, 1.0f}, 9.0f, 3.0f, 1.6f, 1500.0f, true, 0.6f, 40.0f, 1000};
    ParticleSystem& p = effects::particles("Fountain", root, b, Vec3(0, 5, 0), euler(-90, 0, 0));
    p.playOnAwake = false;
  });
  Resources::registerTemplate("Benchmark/Terrain", [](GameObject& root) {
    static auto mesh = Mesh::terrain(240.0f, 240.0f, 512, terrainHeight);
    static std::shared_ptr<Material> ground = [] {
      auto m = std::make_shared<Material>(ShaderKind::Lit);
      m->setMainTexture(makeTerrainTexture());
      m->setTextureScale("_MainTex", {12.0f, 12.0f});
      return m;
    }();
    visual("Ground", root, mesh, ground, Vec3(-120.0f, 0.0f, -60.0f));
    // The flight: down the canyon, over the ridge and back.
    auto* points = root.addComponent<TerrainPointContainer>();
    const Vec3 path[] = {{0, 18, -40}, {0, 16, 20}, {-6, 20, 80}, {30, 34, 130}, {70, 40, 90}, {40, 30, 10}};
    for (std::size_t i = 0; i < std::size(path); ++i) {
      const Vec3 next = path[(i + 1) % std::size(path)];
      GameObject& o = node("Point" + std::to_string(i), root, path[i]);
      o.transform().setLocalRotation(lookRotation(glm::normalize(next - path[i] + Vec3(0, -8, 0))));
      points->Points.push_back(Ref<Transform>(o.transform()));
    }
  });
}

std::shared_ptr<Material> blurMaterial() {
  auto m = std::make_shared<Material>(ShaderKind::Blur);
  m->setFloat("_Radius", 2.0f);
  return m;
}

std::shared_ptr<Material> bloomMaterial() {
  auto m = std::make_shared<Material>(ShaderKind::Bloom);
  m->setFloat("_Threshold", 0.9f);
  m->setFloat("_Intensity", 1.2f);
  m->setFloat("_Iterations", 4.0f);
  return m;
}

}  // namespace

// Scores in 100-ns ticks of weighted time. Offscreen at 1280x720 on this machine's software renderer
// (llvmpipe on 15 threads) the scene scored 4.5e8 with the machine nearly idle and up to 1.9e9 with
// it several times over-subscribed by other builds. A mid-range desktop GPU draws each frame of the
// drawing tests within its display's 60 Hz refresh and does the same processor and physics work:
// about 1.7e8, most of it the smoke's and the terrain's frames at 1/60 s each, times six. The lowest
// tier starts a quarter below the idle software renderer; the highest ends where such a GPU would
// have to fall to about 35 Hz in those two tests.
const std::vector<std::shared_ptr<GraphicsTier>>& graphicsTiers() {
  static const std::vector<std::shared_ptr<GraphicsTier>> tiers{
      std::make_shared<GraphicsTier>(GraphicsTier{3.4e8f, 3.0e9f, 0}),
      std::make_shared<GraphicsTier>(GraphicsTier{2.6e8f, 3.4e8f, 1}),
      std::make_shared<GraphicsTier>(GraphicsTier{0.0f, 2.6e8f, 2}),
  };
  return tiers;
}

std::vector<std::shared_ptr<BenchmarkTest>> sceneTests() {
  // The score weighs what sets the tier. The drawing tests are a few frames of heavy drawing each, so
  // that a display's refresh rate does not hide a slow renderer: the smoke's overdraw and the
  // terrain's half a million triangles count six times, the blur's blits and the bloom twice, the
  // processor and storage tests once, and the projectile test, which any machine spends on physics,
  // a tenth.
  auto cpuBlur = std::make_shared<CpuBlurTest>();
  auto sorting = std::make_shared<SortingTest>();
  auto compression = std::make_shared<CompressionTest>();
  auto disk = std::make_shared<DiskTest>();
  disk->MaximumFileCreationCount = 25;
  auto gpuBlur = std::make_shared<GpuBlurTest>();
  gpuBlur->BlurMaterial = blurMaterial();
  gpuBlur->ScoreMultiplier = 2.0f;
  auto smokeTest = std::make_shared<SmokeTest>();
  smokeTest->MaximumFrameCount = 40;
  smokeTest->SmokeTemplate = smokeTemplate();
  smokeTest->ScoreMultiplier = 6.0f;
  auto bloom = std::make_shared<BloomTest>();
  bloom->MaximumCapturedFrameCount = 30;
  bloom->ParticleSystemTemplate = sparksTemplate();
  bloom->BloomMaterial = bloomMaterial();
  bloom->ScoreMultiplier = 2.0f;
  // The full cloud of 50,000 bodies, fired in a quarter of the frames (125 of 400): the physics at
  // its peak is the same, and the ramp up to it costs a quarter of the wait. Four pictures a second
  // keep the loading screen's dots (one a second) on time; the frames between them are physics only,
  // and the late frames of the full cloud are longer than a tenth of a second.
  auto projectiles = std::make_shared<ProjectileTest>();
  projectiles->MaximumFramesToPlay = 125;
  projectiles->PerFrameInstanceCount = 400;
  projectiles->ProjectileTemplate = projectileTemplate();
  projectiles->ScoreMultiplier = 0.1f;
  projectiles->DrawInterval = 0.25f;
  // Last: it moves the main camera, and the others spawn in front of where it stands.
  auto flight = std::make_shared<TerrainDollyTest>();
  flight->MaximumFramesToPlay = 80;
  flight->TerrainTemplate = terrainTemplate();
  flight->ScoreMultiplier = 6.0f;
  return {cpuBlur, sorting, compression, disk, gpuBlur, smokeTest, bloom, projectiles, flight};
}

void registerResources() {
  Textures::add("benchmark_texture", makeBenchmarkTexture);
  registerTemplates();
  // The debug canvas: the battery level when tracking started, and a button to start it.
  Resources::registerTemplate("PerformanceTrackingCanvas", [](GameObject& root) {
    GameObject& canvas = ui::canvas("TrackingCanvas", 50, &root);
    auto* tracker = root.addComponent<PerformanceTracker>();
    Text& level = ui::label("BatteryLevel", canvas, "Battery: -", 32, {0.0f, 0.0f}, {20, 20}, {420, 50});
    Ref<Text> levelRef(level);
    Button& start = ui::button("StartCounting", canvas, "TRACK BATTERY", {0.0f, 0.0f}, {20, 80}, {420, 80},
                               rgb(40, 120, 200), [tracker, levelRef] {
                                 tracker->StartCounting();
                                 if (levelRef)
                                   levelRef->text = "Battery: " + std::to_string(static_cast<int>(
                                                                      std::lround(tracker->batteryLevel() * 100))) +
                                                    " %";
                               }, tracker);
    tracker->trackBatteryLevelButton = Ref<Button>(start);
  });
}

Template projectileTemplate() { return Resources::load("Benchmark/Projectile"); }
Template smokeTemplate() { return Resources::load("Benchmark/Smoke"); }
Template sparksTemplate() { return Resources::load("Benchmark/Sparks"); }
Template terrainTemplate() { return Resources::load("Benchmark/Terrain"); }

}  // namespace content::benchmarking
