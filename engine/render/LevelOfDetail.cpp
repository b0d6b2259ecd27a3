/*
 * Turns an error allowed in pixels into one in the mesh's own units and lets Mesh::lodFor() pick
 * the level.
 */
#include "engine/render/LevelOfDetail.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"

namespace engine::lod {

float pixelsPerMetre(const Mat4& proj, float imageHeight, float distance) {
  // Clip space is 2 high, hence the half: 1080 pixels and proj[1][1] = 2 give 1080 per unit, so
  // 108 per metre at distance 10.
  const float perUnit = 0.5f * imageHeight * std::abs(proj[1][1]);
  const bool perspective = proj[2][3] != 0.0f;
  return perspective ? perUnit / distance : perUnit;
}

int levelFor(const Mesh& mesh, const Mat4& proj, float imageHeight, float distance, float scale, float pixels) {
  // The negated tests also catch NaN.
  if (mesh.lods().empty() || !(distance > 0.0f) || !(scale > 0.0f) || !(pixels > 0.0f)) return 0;
  const float perMetre = pixelsPerMetre(proj, imageHeight, distance);
  if (!std::isfinite(perMetre) || !(perMetre > 0.0f)) return 0;
  return mesh.lodFor(pixels / (perMetre * scale));
}

int levelForCopy(const Mesh& mesh, const Mat4& view, const Mat4& proj, float imageHeight, Vec3 center, float radius,
                 float scale, float pixels, float least) {
  if (mesh.lods().empty()) return 0;
  // By its nearest point's depth, which is what the projection divides by.
  const float depth = -(view * Vec4(center, 1.0f)).z - radius;
  int level = levelFor(mesh, proj, imageHeight, depth, scale, pixels);
  // With the eye inside the sphere the depth isn't positive and the level is 0, so only this floor
  // can coarsen it.
  if (least > 0.0f) level = std::max(level, mesh.lodFor(least / scale));
  return level;
}

}  // namespace engine::lod
