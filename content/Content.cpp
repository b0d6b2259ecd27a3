#include "content/Content.h"

#include "content/scenes/Scenes.h"
#include "content/templates/Effects.h"
#include "content/templates/Trucks.h"

namespace content {

void registerAll() {
  static bool done = false;
  if (done) return;
  done = true;
  effects::registerTemplates();
  trucks::registerTemplates();
  scenes::registerScenes();
}

}  // namespace content
