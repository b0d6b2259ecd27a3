/*
 * Asks the navigation system to rebuild its mesh, or does nothing if none is found.
 */
#include "content/build/NavMeshRebuild.h"

#include "engine/nav/NavSystem.h"

namespace content {

void NavMeshRebuild::onStart() {
  if (auto* nav = engine::NavSystem::find()) nav->rebuildOverFrames();
}

}  // namespace content
