#include "engine/vehicle/EngineSound.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

std::shared_ptr<AudioClip> EngineSound::makeDefaultClip() {
  // A rough low hum: a few harmonics of 55 Hz with a little wobble, one whole second so it loops cleanly.
  // Every truck gets one; it is made only when a device plays it.
  constexpr int kRate = 22050;
  return AudioClip::deferred("EngineHum", kRate, kRate, 1, [] {
    std::vector<float> samples(kRate);
    for (int i = 0; i < kRate; ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float phase = 6.2831853f * 55.0f * t;
      const float wobble = 1.0f + 0.15f * std::sin(6.2831853f * 5.0f * t);
      samples[static_cast<std::size_t>(i)] = 0.3f * wobble *
                                             (std::sin(phase) + 0.5f * std::sin(2 * phase) +
                                              0.25f * std::sin(3 * phase) + 0.12f * std::sin(5 * phase));
    }
    return samples;
  });
}

void EngineSound::onWake() {
  source_ = Ref<AudioSource>(getComponent<AudioSource>());
  vehicle_ = Ref<VehicleController>(gameObject().getComponentInParent<VehicleController>());
}

void EngineSound::onDisable() {
  if (AudioSource* s = source_.get(); s && s->isPlaying()) s->stop();
}

void EngineSound::onPhysicsStep() {
  AudioSource* s = source_.get();
  VehicleController* v = vehicle_.get();
  if (!s) return;
  const bool running = v && v->isEngineRunning();
  if (!running) {
    if (s->isPlaying()) s->stop();
    return;
  }
  const float range = v->maxRpm() - v->minRpm();
  const float t = range > 0.0f ? std::clamp((v->rpm() - v->minRpm()) / range, 0.0f, 1.0f) : 0.0f;
  s->setPitch(idlePitch + (maxPitch - idlePitch) * t);
  s->setVolume(idleVolume + (maxVolume - idleVolume) * t);
  if (!s->isPlaying() && s->isActiveAndEnabled() && s->clip()) {
    s->setLoop(true);
    s->play();
  }
}

}  // namespace engine
