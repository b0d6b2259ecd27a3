#pragma once
// Draws a mesh on its object with one material per sub-mesh.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Behaviour {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;
  // Beyond this many metres from the camera (scaled by the quality level's draw distance) it is not
  // drawn; 0 draws it at any distance.
  float cullDistance = 0.0f;
  // Scenery that stays put: drawn merged with the static renderers around it, a few draws per
  // material. Moving, disabling or editing it still shows, but rebuilds its cell's merged mesh, so
  // never set it on anything that moves or breaks.
  bool isStatic = false;

  // The first material as shared with other renderers (null when there is none).
  std::shared_ptr<Material> sharedMaterial() const { return materials.empty() ? nullptr : materials[0]; }
  void setSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy of the first material, made on first use so edits touch no other renderer.
  std::shared_ptr<Material> material();

  // Whether the renderer would be drawn now: enabled, on a live active object, with a mesh.
  bool isVisible() const;
  Bounds worldBounds() const;

 private:
  bool ownsFirst_ = false;
};

}  // namespace engine
