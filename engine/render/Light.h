#pragma once
// The sun: a directional light shining along its transform's forward.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
 public:
  Vec4 color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.7f;

  Vec3 direction() const;
  // The first enabled light on an active object, or null.
  static Light* main();
};

}  // namespace engine
