#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"

namespace engine {

using SceneBuilder = std::function<void()>;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  bool valid() const { return buildIndex >= 0; }
};

// The registered scenes, looked up by build index or by name without regard to case.
namespace SceneList {
void add(int buildIndex, std::string name, SceneBuilder builder);
void clear();
SceneInfo find(std::string_view name);
SceneInfo find(int buildIndex);
const SceneBuilder* builder(int buildIndex);
int count();
}  // namespace SceneList

class AsyncLoad {
 public:
  // Rises to 0.9 while activation is held back, 1 once the scene is active.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowActivation = true;
  const SceneInfo& scene() const { return scene_; }

 private:
  friend class Engine;
  SceneInfo scene_;
  float progress_ = 0.0f;
  bool done_ = false;
  unsigned long requestedFrame_ = 0;
};

namespace SceneManager {
// Both replace the scene at the end of the frame; an unknown scene is logged and nothing changes.
void loadScene(std::string_view name);
void loadScene(int buildIndex);
// Null (and a logged error) for an unknown scene.
std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
SceneInfo activeScene();
}  // namespace SceneManager

// co_await WaitLoad(op): resumes once the load is done.
struct WaitLoad : WaitBase {
  explicit WaitLoad(std::shared_ptr<AsyncLoad> l) : load(std::move(l)) {}
  std::shared_ptr<AsyncLoad> load;
  bool await_ready() const { return !load || load->isDone(); }
  void await_suspend(Routine::Handle h) const;
};
inline WaitLoad operator co_await(std::shared_ptr<AsyncLoad> l) { return WaitLoad(std::move(l)); }

}  // namespace engine
