// Scene loads: at the end of the frame, or held back until activation is allowed.
#include <exception>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Engine::loadScene(const SceneInfo& scene) {
  if (!scene.valid()) return;
  syncLoadPending_ = true;
  syncLoad_ = scene;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(const SceneInfo& scene) {
  if (!scene.valid()) return nullptr;
  auto op = std::make_shared<AsyncLoad>();
  op->scene_ = scene;
  op->requestedFrame_ = frameCount_;
  asyncLoads_.push_back(op);
  return op;
}

void Engine::updateAsyncProgress() {
  // Scene builders run at activation, so the loading part is done one frame after the request.
  for (auto& op : asyncLoads_)
    if (frameCount_ > op->requestedFrame_) op->progress_ = 0.9f;
}

void Engine::runSceneLoads() {
  if (syncLoadPending_) {
    syncLoadPending_ = false;
    activateScene(syncLoad_);
    return;
  }
  if (asyncLoads_.empty()) return;
  auto op = asyncLoads_.front();
  if (op->progress_ < 0.9f || !op->allowActivation) return;
  asyncLoads_.erase(asyncLoads_.begin());
  activateScene(op->scene_);
  op->progress_ = 1.0f;
  op->done_ = true;
}

void Engine::activateScene(const SceneInfo& scene) {
  const SceneBuilder* builder = SceneList::builder(scene.buildIndex);
  if (!builder) {
    Log::error("Scene '" + scene.name + "' has no builder");
    return;
  }
  for (GameObject* r : std::vector<GameObject*>(roots_)) destroyNow(*r);
  activeScene_ = scene;
  beginBuild();
  try {
    (*builder)();
  } catch (const std::exception& e) {
    logException(e.what());
  }
  endBuild();
  for (auto& m : modules_) m->sceneLoaded();
}

void Engine::loadSceneNow(const SceneInfo& scene) {
  if (scene.valid()) activateScene(scene);
}

}  // namespace engine
