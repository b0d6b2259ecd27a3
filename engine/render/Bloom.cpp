/*
 * Gives a bloom effect its own material, with threshold 0.8 and intensity 1, when none is passed.
 */
#include "engine/render/Bloom.h"

namespace engine {

Bloom::Bloom() : Bloom(nullptr) {}

Bloom::Bloom(std::shared_ptr<Material> m) : material(std::move(m)) {
  if (!material) {
    material = std::make_shared<Material>(ShaderKind::Bloom);
    material->setFloat("_Threshold", 0.8f);
    material->setFloat("_Intensity", 1.0f);
  }
}

}  // namespace engine
