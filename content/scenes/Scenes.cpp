#include "content/scenes/Scenes.h"

namespace content::scenes {

void registerScenes() {
  namespace SceneList = engine::SceneList;
  SceneList::add(0, "Benchmark", benchmarkScene());
  SceneList::add(1, "1 to 10 levels", theme1Scene());
  SceneList::add(2, "0Loading", loaderScene());
  SceneList::add(3, "DemoScene", demoScene());
  SceneList::add(4, "1Garage", garageScene());
  // Registered as the race manager spells them, which is what it compares the active scene's name
  // with to place the scenery; the level screen's "11 to 20 Levels" finds them all the same.
  SceneList::add(5, "11 to 20 levels", theme2Scene());
  SceneList::add(6, "Stunt Map", stuntMapScene());
  SceneList::add(7, "21 to 30 levels", theme3Scene());
  SceneList::add(8, "31 to 40 levels", theme4Scene());
}

}  // namespace content::scenes
