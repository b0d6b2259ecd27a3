#pragma once
// An image effect on a camera: the bright parts of its view, blurred and added back. Added to the
// camera's object at run time and removed (destroyed or disabled) again.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace engine {

class Bloom : public Behaviour {
 public:
  Bloom();
  explicit Bloom(std::shared_ptr<Material> material);
  // "_Threshold" (brightness where bloom starts), "_Intensity", "_Iterations" and "_Color" (tint).
  std::shared_ptr<Material> material;
};

}  // namespace engine
