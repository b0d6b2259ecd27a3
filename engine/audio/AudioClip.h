#pragma once
// A short sound held in memory: interleaved float samples in -1..1 at a sample rate.
#include <cstddef>
#include <functional>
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

  // A clip of a known length whose samples are made the first time they are read: long music made in
  // code costs nothing until a device plays it. `make` may answer more or fewer frames; they are cut
  // or padded with silence to `frames`.
  static std::shared_ptr<AudioClip> deferred(std::string name, std::size_t frames, int sampleRate, int channels,
                                             std::function<std::vector<float>()> make);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const;
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // Sample frames (one value per channel each).
  std::size_t frames() const { return frames_; }
  // Seconds.
  float length() const;

  AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels);

 private:
  std::string name_;
  mutable std::vector<float> samples_;
  mutable std::function<std::vector<float>()> make_;  // until the samples are made
  int sampleRate_;
  int channels_;
  std::size_t frames_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
