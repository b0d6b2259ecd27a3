// Offscreen frame times at 1280x720: a 2 000-object scene and 50 000 instanced cubes.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/TestWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

using namespace engine;

namespace {

// World, camera helpers and render system for one benchmark. The engine inside `world` takes over
// the render system, so `system` is a plain pointer that is valid only as long as this Stage
// lives. It stays null when no device could be made, which is why every user checks it before
// anything else.
struct Stage {
  TestWorld world;
  RenderSystem* system = nullptr;

  explicit Stage(benchmark::State& state) {
    // The first argument is the quality level in every benchmark that uses Stage, so a new one has
    // to put it at position 0 as well.
    QualitySettings::setQualityLevel(static_cast<int>(state.range(0)));
    auto rs = RenderSystem::create(RenderMode::Headless, 1280, 720);
    // SkipWithError only marks the run as failed and does not leave the calling function. The null
    // `system` left behind here is what makes the benchmark return early.
    if (!rs) {
      state.SkipWithError("no EGL device");
      return;
    }
    system = &world.engine().addModule(std::move(rs));
    state.SetLabel(system->rendererName());
  }

  // Creates objects in the current scene, so it is called from inside a `world.load` callback.
  void cameraAndSun(Vec3 cameraAt, Vec3 lookAt) {
    auto& cam = createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition(cameraAt);
    cam.transform().lookAt(lookAt);
    cam.addComponent<Camera>()->farClipPlane = 400;
    auto& sun = createObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<Light>();
  }

  // The unit that gets timed: finish() sits inside it, so its cost counts as frame time too.
  void frame() {
    system->renderFrame();
    system->finish();
  }

  // With OFFROAD_BENCH_SHOTS set, the last frame goes there as NAME-ARGS.png, to look at.
  void shoot(const benchmark::State& state, const std::string& name) {
    const char* dir = std::getenv("OFFROAD_BENCH_SHOTS");
    if (!dir) return;
    std::string args = std::to_string(state.range(0));
    // Reads arguments 1 and 2 unconditionally, so shoot() needs a benchmark registered with three
    // arguments. Quality 2, lods 1, merge 0 under the name "scene2000" gives
    // "scene2000-2-1-0.png".
    for (int i = 1; i < 3; ++i) args += "-" + std::to_string(state.range(i));
    Screenshot::save(std::filesystem::path(dir) / (name + "-" + args + ".png"));
  }
};

void BM_Scene2000Objects(benchmark::State& state) {
  Stage s(state);
  if (!s.system) return;
  s.world.load([&] {
    s.cameraAndSun({0, 18, -30}, {0, 0, 20});
    createObject("Terrain").addComponent<MeshRenderer>(
        Mesh::terrain(200, 200, 64, [](float x, float z) { return 1.5f * std::sin(x * 0.1f) * std::cos(z * 0.1f); }),
        std::make_shared<Material>(ShaderKind::Lit, Vec4(0.45f, 0.6f, 0.3f, 1)))
        ->transform().setPosition({-100, -2, -60});
    // The round shapes carry coarser levels, as a game's meshes do; "lods:0" draws them all in full.
    // The props are static, as a game's scenery is; "merge:0" draws them one copy at a time.
    const std::shared_ptr<Mesh> shapes[] = {Mesh::box(), Mesh::sphereWithLods(0.5f, 16, 12),
                                            Mesh::cylinderWithLods(0.4f, 1, 16), Mesh::wedge()};
    // Sixteen colours, with red rising from 0.3 to 0.9 while blue falls from 0.9 to 0.15.
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 16; ++i)
      mats.push_back(std::make_shared<Material>(ShaderKind::Lit, Vec4(0.3f + 0.04f * i, 0.5f, 0.9f - 0.05f * i, 1)));
    // Lays the props out in 50 columns and 40 rows, 2 units apart, so x runs from -50 to 48 and z
    // from 0 to 78. Prop 123 is in column 23 of row 2, at x = -4 and z = 4, turned by 123 * 37 %
    // 360 = 231 degrees.
    for (int i = 0; i < 2000; ++i) {
      auto& o = createObject("Prop");
      o.transform().setPosition({static_cast<float>(i % 50) * 2.0f - 50, 0, static_cast<float>(i / 50) * 2.0f});
      o.transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
      // Because 4 divides 16, a material always meets the same shape: there are 16 distinct mesh
      // and material pairs with 125 props each, not 64. Changing either count changes how well the
      // scene can be batched.
      o.addComponent<MeshRenderer>(shapes[i % 4], mats[static_cast<std::size_t>(i % 16)])->isStatic = true;
    }
  });
  // Both switches are set before the first frame, so the warm-up already draws the way the timed
  // frames do.
  s.system->sceneRenderer()->setLevelsOfDetail(state.range(1) != 0);
  s.system->sceneRenderer()->setStaticMerging(state.range(2) != 0);
  // One frame outside the loop keeps work that is done only on the first draw out of the measured
  // time.
  s.frame();
  for (auto _ : state) s.frame();
  s.shoot(state, "scene2000");
  // The counters are read once, after the loop, and are neither summed nor averaged over the
  // iterations.
  state.counters["draws"] = s.system->stats().drawCalls;
  state.counters["instances"] = s.system->stats().instances;
  state.counters["merged"] = s.system->stats().merged;
  state.counters["rebuilds"] = static_cast<double>(s.system->sceneRenderer()->staticBatches().rebuilds());
  state.counters["triangles"] = static_cast<double>(s.system->stats().triangles);
}
// The product gives 3 * 2 * 2 = 12 runs. The names follow the order of range(0), range(1) and
// range(2) in the body, so the two have to be changed together.
BENCHMARK(BM_Scene2000Objects)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->ArgNames({"quality", "lods", "merge"})
    ->ArgsProduct({{0, 1, 2}, {1, 0}, {1, 0}});

// A 250 x 200 field of turned cubes in front of the camera.
std::vector<Mat4> cubeField() {
  // Columns go from x = -125 to 124 and rows from z = 0 to 199, with seven repeating heights from
  // 0 to 1.2. Cube 1003 is column 3 of row 4, at x = -122, y = 0.4, z = 4, turned by 13 degrees.
  std::vector<Mat4> matrices;
  for (int i = 0; i < 50000; ++i)
    matrices.push_back(trs({static_cast<float>(i % 250) - 125, static_cast<float>(i % 7) * 0.2f,
                            static_cast<float>(i / 250)},
                           euler(0, static_cast<float>(i % 90), 0), Vec3(1)));
  return matrices;
}

void BM_Instanced50000Cubes(benchmark::State& state) {
  Stage s(state);
  if (!s.system) return;
  s.world.load([&] { s.cameraAndSun({0, 60, -80}, {0, 0, 60}); });
  auto cube = Mesh::box({0.8f, 0.8f, 0.8f});
  auto mat = std::make_shared<Material>(ShaderKind::Lit, Vec4(0.9f, 0.4f, 0.2f, 1));
  // Built once before the loop, so making the 50 000 matrices is not part of the frame time.
  const std::vector<Mat4> matrices = cubeField();
  Graphics::drawMeshInstanced(cube, mat, matrices);
  s.frame();
  for (auto _ : state) {
    // The scene itself holds only the camera and the sun, so the cubes are submitted again for
    // each frame. The cost of submitting them is therefore measured too.
    Graphics::drawMeshInstanced(cube, mat, matrices);
    s.frame();
  }
  state.counters["draws"] = s.system->stats().drawCalls;
  state.counters["instances"] = s.system->stats().instances;
  state.counters["triangles"] = static_cast<double>(s.system->stats().triangles);
}
BENCHMARK(BM_Instanced50000Cubes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->ArgName("quality")->DenseRange(0, 2);

// The same field baked into one mesh: shows whether instancing itself costs anything.
void BM_Merged50000Cubes(benchmark::State& state) {
  Stage s(state);
  if (!s.system) return;
  auto cube = Mesh::box({0.8f, 0.8f, 0.8f});
  auto merged = std::make_shared<Mesh>();
  for (const Mat4& m : cubeField()) {
    // Number of vertices already in the merged mesh, taken before this cube adds its own. The
    // cube's indices start at 0, so each copy shifts them by this base; with V vertices in a box,
    // the third copy starts at 2V. Even 8 vertices a cube would make 400 000, which is beyond
    // 16-bit indices.
    auto base = static_cast<std::uint32_t>(merged->positions.size());
    for (std::size_t v = 0; v < cube->positions.size(); ++v) {
      merged->positions.push_back(Vec3(m * Vec4(cube->positions[v], 1)));
      // The w of 0 leaves the translation out, where positions take it in with 1. The field's
      // matrices have a scale of 1, so the turned normals keep their length.
      merged->normals.push_back(Vec3(m * Vec4(cube->normals[v], 0)));
      merged->uvs.push_back(cube->uvs[v]);
    }
    for (auto idx : cube->indices) merged->indices.push_back(base + idx);
  }
  s.world.load([&] {
    // Camera, sun and colour equal those of the instanced benchmark; the comparison only holds
    // while they stay the same.
    s.cameraAndSun({0, 60, -80}, {0, 0, 60});
    createObject("All").addComponent<MeshRenderer>(merged, std::make_shared<Material>(ShaderKind::Lit, Vec4(0.9f, 0.4f, 0.2f, 1)));
  });
  s.frame();
  for (auto _ : state) s.frame();
}
BENCHMARK(BM_Merged50000Cubes)->Unit(benchmark::kMillisecond)->MinTime(2.0)->ArgName("quality")->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
