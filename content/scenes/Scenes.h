#pragma once
namespace content::scenes {
// The scene list: build index and name of every scene.
void registerScenes();
}
