// "Benchmark": the first scene of every start. Behind its loading screen the benchmark times the
// device (or re-applies the stored tier); then the loading screen moves on to the loader.
#include "benchmark/BenchmarkSceneManager.h"
#include "benchmark/Benchmarker.h"
#include "benchmark/KeepScreenAwake.h"
#include "content/build/Builder.h"
#include "content/build/PhysicsStepLimit.h"
#include "content/build/UiBuilder.h"
#include "content/scenes/BenchmarkAssets.h"
#include "content/scenes/SceneLook.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

using namespace engine;
namespace ui = content::ui;

namespace content::scenes {
namespace {

const std::vector<std::string> kQuotes{
    "Hit a ramp straight and land on all four wheels",
    "Mud drags at the tyres: keep the throttle steady and your line straight",
    "Sand grips in a straight line and slides in a turn",
    "Coins on the track add up: the garage has bigger trucks for sale",
    "The rival truck brakes for the corners; take them wide and pass it on the exit",
    "A jump goes further with the throttle held all the way to the lip",
    "Stuck on a wall? Back off and try a new line",
    "Win a level to open the next one",
};

void buildBenchmark() {
  benchmarking::registerResources();
  Physics::ignoreLayerCollision(benchmarking::kProjectileLayer, benchmarking::kProjectileLayer, true);

  SceneLook look = desertLook();
  look.fogStart = 60.0f;
  look.fogEnd = 320.0f;
  applyLook(look);

  // The tests spawn at the camera's forward taken as a point. Looking up 35 degrees from 12 m away,
  // the camera has that point just below its view: smoke and sparks rise into the picture, and the
  // projectile cloud falls away unseen, so that test weighs the physics rather than the drawing.
  const Quat pitch = euler(-35, 0, 0);
  const Vec3 spawn = pitch * Vec3(0, 0, 1);
  GameObject& camObj = node("Main Camera", nullptr, spawn - Vec3(0, 0, 12), pitch);
  camObj.tag = "MainCamera";
  camObj.addComponent<Camera>()->farClipPlane = 600.0f;

  static auto groundMesh = Mesh::plane(600.0f, 600.0f, 1);
  visual("Ground", node("Scenery"), groundMesh, lit(rgb(196, 160, 112)), Vec3(0, -2.0f, 100));

  node("KeepScreenAwake").addComponent<KeepScreenAwake>();
  // The projectile test's frames grow long as its bodies add up; one physics step a frame keeps its
  // cost from compounding while the game clock (and the time-out) run on.
  node("PhysicsStepLimit").addComponent<PhysicsStepLimit>();

  GameObject& canvas = ui::canvas("LoadingCanvas");
  ui::image("Band", canvas, {0.5f, 1.0f}, {0, 0}, {1920, 230}, rgb(12, 14, 20, 0.82f));
  ui::label("Title", canvas, "OFFROAD MONSTER TRUCKS", 54, {0.5f, 1.0f}, {0, -150}, {1700, 70}, rgb(255, 200, 40));
  Text& quote = ui::label("QuoteText", canvas, "", 40, {0.5f, 1.0f}, {0, -80}, {1800, 60}, rgb(235, 235, 235));
  ui::label("Tuning", canvas, "Tuning the graphics to your machine", 28, {0.5f, 1.0f}, {0, -28}, {1200, 44},
            rgb(160, 170, 185));

  GameObject& screen = node("LoadingScreen");
  auto* loading = screen.addComponent<BenchmarkSceneManager>();
  loading->loadingQuotes = kQuotes;
  loading->loadingQuotesText = Ref<Text>(quote);

  auto* runner = node("Benchmarker").addComponent<Benchmarker>();
  runner->GraphicTiers = benchmarking::graphicsTiers();
  runner->AddedTests = benchmarking::sceneTests();
  runner->BenchmarkingDoneActions.bind(*loading, [loading] { loading->LoadNextScene(); });
}

}  // namespace

SceneBuilder benchmarkScene() { return buildBenchmark; }

}  // namespace content::scenes
