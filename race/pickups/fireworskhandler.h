#pragma once
// Starts a firework that the scene holds, a second after the player's truck passes.
#include "engine/core/Engine.h"

namespace engine {
class ParticleSystem;
class AudioSource;
}  // namespace engine

class fireworskhandler : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> theFireworks;

  fireworskhandler();
  void onStart() override;
  void onTriggerEnter(engine::Collider& other) override;
  void LaunchTheFireworks();

 private:
  engine::Ref<engine::ParticleSystem> theFireworksparticlesystem;
  engine::Ref<engine::AudioSource> theAudio;
};
