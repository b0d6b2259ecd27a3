/*
 * Finds the light to render with and its direction; main() searches again on each call, keeping no
 * cache.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"

namespace engine {

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::main() {
  if (!Engine::hasCurrent()) return nullptr;
  for (Light* l : findObjectsOfType<Light>())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

}  // namespace engine
