#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Like the device's own listener gain, the master volume belongs to the process, not a scene.
float masterVolume = 1.0f;
}  // namespace

void AudioListener::setVolume(float v) {
  if (!std::isfinite(v)) {
    Log::warning("AudioListener: ignoring a non-finite volume");
    return;
  }
  masterVolume = std::clamp(v, 0.0f, 1.0f);
  if (Engine::hasCurrent())
    if (AudioSystem* sys = AudioSystem::current()) sys->applyMasterVolume(masterVolume);
}

float AudioListener::volume() { return masterVolume; }

}  // namespace engine
