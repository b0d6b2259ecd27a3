/*
 * Gathers walkable surface geometry by visiting the current engine's objects and letting each
 * eligible collider append its own triangles; without an engine the arrays stay untouched.
 */
#include "engine/nav/WalkableColliders.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace engine {

void appendWalkableColliders(std::vector<Vec3>& vertices, std::vector<int>& indices) {
  if (!Engine::hasCurrent()) return;
  Engine::current().forEachObject([&](GameObject& o) {
    for (const Collider* c : o.getComponents<Collider>())
      if (c->walkable && !c->isTrigger() && c->isActiveAndEnabled()) c->appendWorldTriangles(vertices, indices);
  });
}

}  // namespace engine
