#include "content/scenes/Scenes.h"

#include "content/build/SceneForward.h"
#include "content/build/UiBuilder.h"
#include "engine/core/Log.h"

using namespace engine;
namespace ui = content::ui;

namespace content::scenes {
namespace {

void titleCamera() { menuCamera(rgb(20, 24, 34)); }

// A scene whose screens are still to come: it shows its title and moves on to `next`.
SceneBuilder passThrough(std::string name, std::string title, std::string next, float seconds) {
  return [name, title, next, seconds] {
    titleCamera();
    GameObject& canvas = ui::canvas(name + "Canvas");
    ui::label("Title", canvas, title, 90, {0.5f, 0.5f}, {0, -60}, {1600, 140}, rgb(255, 200, 40));
    auto* f = node("Forward").addComponent<SceneForward>();
    f->next = next;
    f->afterSeconds = seconds;
    Log::info("Scene '" + name + "' has no screens yet; going on to '" + next + "'");
  };
}

// A theme scene whose tracks are still to come: it says so and goes back to the garage.
SceneBuilder placeholder(const char* name, const char* title) { return passThrough(name, title, "1Garage", 2.0f); }
}  // namespace

void registerScenes() {
  namespace SceneList = engine::SceneList;
  SceneList::add(0, "Benchmark", benchmarkScene());
  SceneList::add(1, "1 to 10 levels", theme1Scene());
  SceneList::add(2, "0Loading", loaderScene());
  SceneList::add(3, "DemoScene", demoScene());
  SceneList::add(4, "1Garage", garageScene());
  SceneList::add(5, "11 to 20 levels", placeholder("11 to 20 levels", "LEVELS 11 - 20"));
  SceneList::add(6, "Stunt Map", placeholder("Stunt Map", "STUNT ARENA"));
  SceneList::add(7, "21 to 30 levels", placeholder("21 to 30 levels", "LEVELS 21 - 30"));
  SceneList::add(8, "31 to 40 levels", placeholder("31 to 40 levels", "LEVELS 31 - 40"));
}

}  // namespace content::scenes
