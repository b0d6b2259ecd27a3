#include "engine/nav/WalkableColliders.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#if __has_include("engine/physics/Collider.h")
#include "engine/physics/Collider.h"
#define OFFROAD_NAV_HAS_COLLIDERS 1
#endif

namespace engine {

#ifdef OFFROAD_NAV_HAS_COLLIDERS
void appendWalkableColliders(std::vector<Vec3>& vertices, std::vector<int>& indices) {
  if (!Engine::hasCurrent()) return;
  Engine::current().forEachObject([&](GameObject& o) {
    for (const Collider* c : o.getComponents<Collider>())
      if (c->walkable && c->isActiveAndEnabled()) c->appendWorldTriangles(vertices, indices);
  });
}
#else
void appendWalkableColliders(std::vector<Vec3>&, std::vector<int>&) {
  Log::warning("NavSystem: colliders are not available in this build; no walkable geometry");
}
#endif

}  // namespace engine
