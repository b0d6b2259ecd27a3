#pragma once
// Particle effects used by trucks and tracks, and the templates that carry them.
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class ParticleSystem;
}

namespace content::effects {

struct Burst {
  engine::Vec4 color{1.0f};
  float speed = 5.0f;
  float size = 0.6f;
  float lifetime = 1.2f;
  float rate = 20.0f;
  bool loop = true;
  float gravity = 0.0f;
  float cone = 25.0f;
  int max = 200;
  bool puff = false;  // soft round puffs blended over the scene (dust, smoke, spray), not glowing sparks
  float grow = 1.0f;  // size at the end of a particle's life, relative to its start
};

// A particle system on a new child object.
engine::ParticleSystem& particles(std::string name, engine::GameObject& parent, const Burst& b,
                                  engine::Vec3 localPosition = engine::Vec3(0.0f),
                                  engine::Quat localRotation = engine::kIdentity);

// Registers "Effects/CoinPickup", "Effects/FireworkBurst" and "Effects/FireworkRocket".
void registerTemplates();
engine::Template coinPickup();
engine::Template fireworkBurst();
engine::Template fireworkRocket();

}  // namespace content::effects
