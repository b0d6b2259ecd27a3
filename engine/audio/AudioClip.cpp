#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), channels_(channels) {}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> samples, int sampleRate,
                                                  int channels) {
  if (sampleRate < 1000 || sampleRate > 192000 || (channels != 1 && channels != 2)) {
    Log::error("AudioClip '" + name + "': bad format (" + std::to_string(sampleRate) + " Hz, " +
               std::to_string(channels) + " channels); clip left empty");
    return std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, 44100, 1);
  }
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate, channels);
}

float AudioClip::length() const {
  return static_cast<float>(static_cast<double>(frames()) / static_cast<double>(sampleRate_));
}

}  // namespace engine
