#pragma once
// Bounding spheres and a view's six clip planes, for culling (renderer internals).
#include <algorithm>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& viewProj) {
    const glm::mat4 t = glm::transpose(viewProj);
    planes[0] = t[3] + t[0], planes[1] = t[3] - t[0], planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1], planes[4] = t[3] + t[2], planes[5] = t[3] - t[2];
    for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
  }
  // r < 0: never culled.
  bool sees(Vec3 c, float r) const {
    if (r < 0) return true;
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

struct Sphere {
  Vec3 center;
  float radius;
  float scale;  // the model's largest axis scale
};
// World-space sphere around a mesh's bounds under a model matrix.
inline Sphere boundingSphere(const Bounds& local, const Mat4& model) {
  const Vec3 axes{glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))};
  return {Vec3(model * Vec4(local.center(), 1.0f)), glm::length(local.size() * 0.5f * axes),
          std::max({axes.x, axes.y, axes.z})};
}

}  // namespace engine
