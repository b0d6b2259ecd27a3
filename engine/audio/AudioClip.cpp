/*
 * Holds clip samples that are ready at once or made on first read. Both factories check the format
 * first and fall back to an empty clip, so callers get a usable pointer either way. A deferred
 * clip knows its frame count from the start, so length() works without making any samples;
 * samples() later fits what was made to that count.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
bool formatOk(const std::string& name, int sampleRate, int channels) {
  if (sampleRate >= 1000 && sampleRate <= 192000 && (channels == 1 || channels == 2)) return true;
  Log::error("AudioClip '" + name + "': bad format (" + std::to_string(sampleRate) + " Hz, " + std::to_string(channels) +
             " channels); clip left empty");
  return false;
}

void clean(std::vector<float>& samples) {
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

// frames_ reads the samples_ member, not the moved-from parameter, so samples_ must stay declared
// before it.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(channels > 0 ? samples_.size() / static_cast<std::size_t>(channels) : 0) {}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> samples, int sampleRate,
                                                  int channels) {
  if (!formatOk(name, sampleRate, channels))
    return std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, 44100, 1);
  // Drops an incomplete last frame: 7 stereo samples become 6, which is 3 frames.
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
  clean(samples);
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate, channels);
}

std::shared_ptr<AudioClip> AudioClip::deferred(std::string name, std::size_t frames, int sampleRate, int channels,
                                               std::function<std::vector<float>()> make) {
  if (!formatOk(name, sampleRate, channels) || !make)
    return std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, 44100, 1);
  auto clip = std::make_shared<AudioClip>(std::move(name), std::vector<float>{}, sampleRate, channels);
  clip->frames_ = frames;
  clip->make_ = std::move(make);
  return clip;
}

const std::vector<float>& AudioClip::samples() const {
  if (make_) {
    // The maker is taken out before it runs, so it runs once, what it captured is freed
    // afterwards, and a read from inside it does not recurse.
    auto make = std::move(make_);
    make_ = nullptr;
    samples_ = make();
    const std::size_t wanted = frames_ * static_cast<std::size_t>(channels_);
    if (samples_.size() != wanted)
      Log::warning("AudioClip '" + name_ + "': made " + std::to_string(samples_.size()) + " samples for " +
                   std::to_string(wanted) + "; cut or padded to fit");
    samples_.resize(wanted, 0.0f);
    clean(samples_);
  }
  return samples_;
}

float AudioClip::length() const {
  // Divides in double because a float holds whole numbers exactly only up to 16,777,216, about 380
  // seconds of frames at 44100 Hz.
  return static_cast<float>(static_cast<double>(frames()) / static_cast<double>(sampleRate_));
}

}  // namespace engine
