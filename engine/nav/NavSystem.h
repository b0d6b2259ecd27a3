#pragma once
// Keeps the scene's navigation mesh: built when a scene loads, rebuilt on request, read by agents.
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"

namespace engine {

class NavSystem : public Module {
 public:
  // Appends world-space triangles (three indices each, into the vertices it was given).
  using GeometrySource = std::function<void(std::vector<Vec3>& vertices, std::vector<int>& indices)>;

  // The default source is every live collider marked walkable.
  explicit NavSystem(NavMeshSettings settings = {}, GeometrySource source = {});

  void sceneLoaded() override { rebuildOverFrames(); }
  void endFrame() override;

  // Gathers the geometry again and builds a new mesh; for code that changes the track.
  bool rebuild();
  // Gathers the geometry now and builds the same mesh a tile a frame from the next frame on, so a
  // level starts without the wait; whoever asks for the mesh before it is done gets it finished.
  void rebuildOverFrames();
  // Builds from a given soup instead of the source.
  bool build(std::span<const Vec3> vertices, std::span<const int> indices);
  void setSource(GeometrySource source) { source_ = std::move(source); }
  void setSettings(const NavMeshSettings& settings) { settings_ = settings; }
  const NavMeshSettings& settings() const { return settings_; }

  // Every build makes a new mesh, so agents notice a rebuild by its identity. Null before the first.
  const std::shared_ptr<NavMesh>& mesh();
  // A build is spread over the coming frames.
  bool building() const { return pending_ != nullptr; }

  // The current engine's system, if it has one.
  static NavSystem* find();

 private:
  NavMeshSettings settings_;
  GeometrySource source_;
  std::shared_ptr<NavMesh> mesh_;
  std::shared_ptr<NavMesh> pending_;
  bool pendingFresh_ = false;  // begun this frame: its tiles start on the next
  void publishPending();
};

}  // namespace engine
