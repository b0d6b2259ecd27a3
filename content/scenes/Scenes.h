#pragma once
#include "engine/core/Scene.h"

namespace content::scenes {
// The scene list: build index and name of every scene.
void registerScenes();

engine::SceneBuilder theme1Scene();
engine::SceneBuilder theme2Scene();
engine::SceneBuilder theme3Scene();
engine::SceneBuilder theme4Scene();
engine::SceneBuilder stuntMapScene();
engine::SceneBuilder loaderScene();
engine::SceneBuilder garageScene();
engine::SceneBuilder demoScene();
engine::SceneBuilder benchmarkScene();
}  // namespace content::scenes
