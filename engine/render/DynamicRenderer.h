#pragma once
// A behaviour that makes world-space geometry each frame (particles, skid marks).
#include <memory>
#include <span>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Billboards fade out as they near the eye, so dust never walls off the lens and the nearest puffs,
// the largest on screen, cost nothing: gone within kBillboardGone metres, whole from kBillboardWhole.
inline constexpr float kBillboardGone = 1.0f;
inline constexpr float kBillboardWhole = 2.5f;

class DynamicRenderer : public Behaviour {
 public:
  std::shared_ptr<Material> material;
  // This frame's geometry in world space; null or empty draws nothing. `eyes` are where the cameras
  // that will draw it stand: billboards all of them would fade out may be left out.
  virtual const Mesh* drawMesh(std::span<const Vec3> eyes) = 0;
  // Drawn as camera-facing billboards (position = centre, normal.xy = corner, normal.z = size).
  virtual bool billboards() const { return false; }
};

}  // namespace engine
