#pragma once
// The engine's voice: a looping AudioSource on the same object whose pitch and volume follow the
// engine's rpm. It plays while the engine runs and this component is on.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class VehicleController;

class EngineSound final : public Behaviour {
 public:
  float idlePitch = 0.6f;
  float maxPitch = 2.0f;
  float idleVolume = 0.35f;
  float maxVolume = 0.9f;

  AudioSource* source() const { return source_.get(); }
  // A generated engine hum, for trucks whose template brings no clip of its own.
  static std::shared_ptr<AudioClip> makeDefaultClip();

  void onWake() override;
  void onDisable() override;
  void onPhysicsStep() override;

 private:
  Ref<AudioSource> source_;
  Ref<VehicleController> vehicle_;
};

}  // namespace engine
