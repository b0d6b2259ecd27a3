/*
 * Owns the output device and drives the per-frame upkeep of the sources registered through
 * track(). Sources register themselves when they first meet this system.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Starts at 1 because a source uses 0 for having no system.
unsigned nextSerial = 1;
}  // namespace

AudioSystem::AudioSystem(AudioOutput output)
    : AudioSystem(output == AudioOutput::Auto ? OpenAlDevice::open() : nullptr) {
  if (!device_ && output == AudioOutput::Auto) Log::info("Audio: no output device; playing silently");
}

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device) : device_(std::move(device)), serial_(nextSerial++) {
  if (device_) {
    Log::info("Audio: playing through " + device_->name());
    // The master volume may have been set before this device existed, so it is passed on here.
    device_->setMasterGain(AudioListener::volume());
  }
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::current() { return Engine::current().module<AudioSystem>(); }

void AudioSystem::track(AudioSource& source) { sources_.push_back(Ref<AudioSource>(&source)); }

void AudioSystem::applyMasterVolume(float volume) {
  if (device_) device_->setMasterGain(volume);
}

void AudioSystem::endFrame() {
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  // Walks a copy, since refresh() can reach track(), which would grow sources_ during the loop.
  for (const auto& s : std::vector<Ref<AudioSource>>(sources_))
    if (AudioSource* src = s.get()) src->refresh();
  // Comes after the refresh, so clips let go by voices that just ended can be freed in the same
  // frame.
  if (device_) device_->collect();
}

}  // namespace engine
