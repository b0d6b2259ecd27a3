/*
 * Waits in a routine, on real rather than game time, then starts loading the next scene.
 */
#include "content/build/SceneForward.h"

namespace content {

void SceneForward::onStart() { startRoutine(forward()); }

engine::Routine SceneForward::forward() {
  co_await engine::RealSeconds(afterSeconds);
  engine::SceneManager::loadSceneAsync(next);
}

}  // namespace content
