#pragma once
// A short sound held in memory: interleaved float samples in -1..1 at a sample rate.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // Samples are interleaved when channels is 2. Non-finite samples become silence and values are
  // clipped to -1..1; a bad rate or channel count gives an empty clip (logged).
  static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<float> samples, int sampleRate,
                                                int channels = 1);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // Sample frames (one value per channel each).
  std::size_t frames() const { return channels_ > 0 ? samples_.size() / static_cast<std::size_t>(channels_) : 0; }
  // Seconds.
  float length() const;

  AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels);

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
  int channels_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
