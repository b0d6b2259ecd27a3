#pragma once
// The audio module: owns the output device (OpenAL Soft, or none where no sound card can be opened)
// and ends voices whose clip has run out by the engine's real clock.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;

enum class AudioOutput {
  Auto,    // OpenAL when a device opens, silent otherwise
  Silent,  // never touch OpenAL (tests, --no-render runs)
};

class AudioSystem final : public Module {
 public:
  explicit AudioSystem(AudioOutput output = AudioOutput::Auto);
  // Plays through the given device (null: silent).
  explicit AudioSystem(std::unique_ptr<AudioDevice> device);
  ~AudioSystem() override;

  // The current engine's audio module, or null.
  static AudioSystem* current();

  bool silent() const { return device_ == nullptr; }
  std::string deviceName() const { return device_ ? device_->name() : "silent"; }
  // Null on the silent path.
  AudioDevice* device() const { return device_.get(); }
  // Serial of this system, so a source can tell its voices belong to a system that is gone.
  unsigned serial() const { return serial_; }

  // Sources that own voices; refreshed once a frame.
  void track(AudioSource& source);
  void applyMasterVolume(float volume);

  void endFrame() override;

 private:
  std::unique_ptr<AudioDevice> device_;
  std::vector<Ref<AudioSource>> sources_;
  unsigned serial_;
};

}  // namespace engine
