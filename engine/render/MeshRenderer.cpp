/*
 * Handles a renderer's materials, its visibility test and its world bounds. ownsFirst_ tells
 * whether the first material is a private copy: setSharedMaterial clears it, and material() copies
 * a shared one once and sets it.
 */
#include "engine/render/MeshRenderer.h"

#include <limits>

#include "engine/core/GameObject.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat) : mesh(std::move(m)) {
  if (mat) materials.push_back(std::move(mat));
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
  ownsFirst_ = false;
}

std::shared_ptr<Material> MeshRenderer::material() {
  if (materials.empty()) {
    materials.push_back(std::make_shared<Material>());
    ownsFirst_ = true;
  } else if (!ownsFirst_) {
    // A null first slot has nothing to copy, so it gets a default material.
    materials[0] = materials[0] ? std::make_shared<Material>(*materials[0]) : std::make_shared<Material>();
    ownsFirst_ = true;
  }
  return materials[0];
}

bool MeshRenderer::isVisible() const {
  return mesh && !mesh->positions.empty() && isActiveAndEnabled() && gameObject().isLive();
}

// Transforms the local box's eight corners and encloses them, so a rotated mesh may get a looser
// box than it needs. Without a mesh the result shrinks to the object's position.
Bounds MeshRenderer::worldBounds() const {
  const Bounds local = mesh ? mesh->bounds() : Bounds{};
  const Mat4 m = transform().localToWorld();
  Bounds out{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
  // The bits of i pick max or min per axis: i = 5 is max x, min y, max z.
  for (int i = 0; i < 8; ++i) {
    const Vec3 c{i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                 i & 4 ? local.max.z : local.min.z};
    const Vec3 w = Vec3(m * Vec4(c, 1.0f));
    out.min = glm::min(out.min, w);
    out.max = glm::max(out.max, w);
  }
  return out;
}

}  // namespace engine
