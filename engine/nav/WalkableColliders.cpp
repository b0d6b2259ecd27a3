#include "engine/nav/WalkableColliders.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#if __has_include("engine/physics/Collider.h")
#include "engine/physics/Collider.h"
#define OFFROAD_NAV_HAS_COLLIDERS 1
#endif

namespace engine {

#ifdef OFFROAD_NAV_HAS_COLLIDERS
namespace {
template <class C>
bool walkable(const C& c) {
  if constexpr (requires { c.walkable(); })
    return c.walkable();
  else
    return c.walkable;
}
}  // namespace

void appendWalkableColliders(std::vector<Vec3>& vertices, std::vector<int>& indices) {
  if (!Engine::hasCurrent()) return;
  std::vector<Vec3> v;
  std::vector<int> i;
  Engine::current().forEachObject([&](GameObject& o) {
    for (const Collider* c : o.getComponents<Collider>()) {
      if (!walkable(*c)) continue;
      // Each collider's triangles are gathered alone and offset here, whether or not the collider
      // numbers its indices from the start of the list it is given.
      v.clear();
      i.clear();
      c->appendWorldTriangles(v, i);
      const int base = static_cast<int>(vertices.size());
      vertices.insert(vertices.end(), v.begin(), v.end());
      for (int k : i) indices.push_back(k < 0 || k >= static_cast<int>(v.size()) ? -1 : k + base);
    }
  });
}
#else
void appendWalkableColliders(std::vector<Vec3>&, std::vector<int>&) {
  Log::warning("NavSystem: colliders are not available in this build; no walkable geometry");
}
#endif

}  // namespace engine
