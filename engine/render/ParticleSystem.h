#pragma once
// Particles from a cone along the object's forward, simulated in world space and drawn as blended
// camera-facing billboards. Live particles are capped by the quality level's budget; a looping emitter
// that would outrun it emits fewer, larger and denser particles instead, so its cloud reads the same.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/DynamicRenderer.h"

namespace engine {

class ParticleSystem : public DynamicRenderer {
 public:
  ParticleSystem();

  bool playOnAwake = true;  // starts whenever it is enabled
  bool loop = true;
  float duration = 5.0f;       // seconds of emission when not looping
  float emissionRate = 10.0f;  // particles per second
  float startLifetime = 2.0f;
  float startSpeed = 5.0f;
  float startSize = 1.0f;
  float endSizeMultiplier = 1.0f;  // size at the end of a particle's life, relative to its start
  Vec4 startColor{1.0f};
  bool fadeOut = true;          // alpha falls to zero over each particle's life
  float gravityModifier = 0.0f;  // of 9.81 m/s^2 downwards
  float coneAngle = 25.0f;       // degrees from the forward axis
  float coneRadius = 0.0f;       // of the emitting disc
  int maxParticles = 1000;
  std::uint32_t randomSeed = 0;  // 0: seeded from the object

  void play();
  // Stops emitting; live particles finish their lives unless `clear`.
  void stop(bool clear = false);
  void clear();
  // Emits at once, within the budget.
  void emit(int count);
  bool isPlaying() const { return playing_; }
  bool isAlive() const { return !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // The most particles that may live at once: maxParticles within the quality budget.
  int capacity() const;
  // The share of emissionRate a looping system emits at this level: below 1 when the particles it
  // keeps alive at once would pass capacity().
  float thinning() const;
  // Advances the simulation (called each frame with the frame's delta time).
  void simulate(float dt);

  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
  const Mesh* drawMesh(std::span<const Vec3> eyes) override;
  bool billboards() const override { return true; }

  struct Particle {
    Vec3 position, velocity;
    float age, lifetime, size;
    Vec4 color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  void spawn(float thinned);
  float random(float lo, float hi);

  bool playing_ = false;
  float elapsed_ = 0.0f;
  float emitDebt_ = 0.0f;
  std::vector<Particle> particles_;
  std::minstd_rand rng_;
  bool seeded_ = false;
  Mesh mesh_;
};

}  // namespace engine
