#pragma once
// A behaviour that makes world-space geometry each frame (particles, skid marks).
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class DynamicRenderer : public Behaviour {
 public:
  std::shared_ptr<Material> material;
  // This frame's geometry in world space; null or empty draws nothing.
  virtual const Mesh* drawMesh() = 0;
  // Drawn as camera-facing billboards (position = centre, normal.xy = corner, normal.z = size).
  virtual bool billboards() const { return false; }
};

}  // namespace engine
