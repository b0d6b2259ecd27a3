#include "content/scenes/Scenes.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace content::scenes {
namespace {
// Stands in for a scene that is not built yet: an empty scene that says so.
engine::SceneBuilder placeholder(const char* name) {
  return [name] {
    engine::createObject(name);
    engine::Log::info(std::string("Scene '") + name + "' has no content yet");
  };
}
}  // namespace

void registerScenes() {
  namespace SceneList = engine::SceneList;
  SceneList::add(0, "Benchmark", placeholder("Benchmark"));
  SceneList::add(1, "1 to 10 levels", theme1Scene());
  SceneList::add(2, "0Loading", placeholder("0Loading"));
  SceneList::add(3, "DemoScene", placeholder("DemoScene"));
  SceneList::add(4, "1Garage", placeholder("1Garage"));
  SceneList::add(5, "11 to 20 levels", placeholder("11 to 20 levels"));
  SceneList::add(6, "Stunt Map", placeholder("Stunt Map"));
  SceneList::add(7, "21 to 30 levels", placeholder("21 to 30 levels"));
  SceneList::add(8, "31 to 40 levels", placeholder("31 to 40 levels"));
}

}  // namespace content::scenes
