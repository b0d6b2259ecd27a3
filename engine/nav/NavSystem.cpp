#include "engine/nav/NavSystem.h"

#include "engine/core/Log.h"
#include "engine/nav/WalkableColliders.h"

namespace engine {

NavSystem::NavSystem(NavMeshSettings settings, GeometrySource source)
    : settings_(settings), source_(source ? std::move(source) : GeometrySource(appendWalkableColliders)) {}

bool NavSystem::rebuild() {
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  if (source_) source_(vertices, indices);
  if (indices.empty()) {
    // Menus and the garage have nothing to drive on; that is no fault.
    Log::info("NavSystem: no walkable geometry in the scene; no navigation mesh");
    mesh_ = std::make_shared<NavMesh>();
    return false;
  }
  return build(vertices, indices);
}

bool NavSystem::build(std::span<const Vec3> vertices, std::span<const int> indices) {
  auto mesh = std::make_shared<NavMesh>();
  const bool ok = mesh->build(vertices, indices, settings_);
  mesh_ = std::move(mesh);
  return ok;
}

NavSystem* NavSystem::find() { return Engine::hasCurrent() ? Engine::current().module<NavSystem>() : nullptr; }

}  // namespace engine
