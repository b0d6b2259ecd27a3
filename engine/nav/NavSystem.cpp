/*
 * Owns the current mesh and swaps in a new one for each build, either at once or spread over
 * frames. A spread build waits in pending_ while endFrame makes one tile at a time; publishPending
 * then moves it to mesh_, and a call to mesh() forces that early.
 */
#include "engine/nav/NavSystem.h"

#include "engine/core/Log.h"
#include "engine/nav/WalkableColliders.h"

namespace engine {

NavSystem::NavSystem(NavMeshSettings settings, GeometrySource source)
    : settings_(settings), source_(source ? std::move(source) : GeometrySource(appendWalkableColliders)) {}

bool NavSystem::rebuild() {
  rebuildOverFrames();
  return !mesh()->empty();
}

// Publishes an empty mesh when there is no geometry or begin fails, so mesh() is not null
// afterwards. The gathered arrays can be local because begin copies them.
void NavSystem::rebuildOverFrames() {
  pending_.reset();
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  if (source_) source_(vertices, indices);
  if (indices.empty()) {
    // Menus and the garage have nothing to drive on; that is no fault.
    Log::info("NavSystem: no walkable geometry in the scene; no navigation mesh");
    mesh_ = std::make_shared<NavMesh>();
    return;
  }
  auto mesh = std::make_shared<NavMesh>();
  if (!mesh->begin(vertices, indices, settings_)) {
    mesh_ = std::move(mesh);
    return;
  }
  pending_ = std::move(mesh);
  pendingFresh_ = true;
}

void NavSystem::endFrame() {
  if (!pending_) return;
  if (pendingFresh_) {
    pendingFresh_ = false;
    return;
  }
  if (!pending_->buildNextTile()) publishPending();
}

void NavSystem::publishPending() {
  pending_->finish();
  mesh_ = std::move(pending_);
  pending_.reset();
}

const std::shared_ptr<NavMesh>& NavSystem::mesh() {
  if (pending_) publishPending();
  return mesh_;
}

// Drops a build under way, which would otherwise replace this mesh later. A failed build is still
// published, as an empty mesh.
bool NavSystem::build(std::span<const Vec3> vertices, std::span<const int> indices) {
  pending_.reset();
  auto mesh = std::make_shared<NavMesh>();
  const bool ok = mesh->build(vertices, indices, settings_);
  mesh_ = std::move(mesh);
  return ok;
}

NavSystem* NavSystem::find() { return Engine::hasCurrent() ? Engine::current().module<NavSystem>() : nullptr; }

}  // namespace engine
