#include "content/Content.h"

#include "content/scenes/Scenes.h"

namespace content {

void registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  scenes::registerScenes();
}

}  // namespace content
