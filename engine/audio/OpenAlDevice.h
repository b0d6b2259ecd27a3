#pragma once
// Sound through OpenAL Soft: one device and context; each voice is an AL source, each clip one
// buffer made on first use.
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

class OpenAlDevice final : public AudioDevice {
 public:
  // Null when no output device can be opened (no sound card).
  static std::unique_ptr<OpenAlDevice> open();
  ~OpenAlDevice() override;

  std::string name() const override { return name_; }
  Voice createVoice() override;
  void destroyVoice(Voice v) override;
  void start(Voice v, const AudioClipPtr& clip, bool loop, float offsetSeconds) override;
  void stop(Voice v) override;
  void pause(Voice v) override;
  void resume(Voice v) override;
  void setGain(Voice v, float gain) override;
  void setPitch(Voice v, float pitch) override;
  void setLoop(Voice v, bool loop) override;
  void setMasterGain(float gain) override;
  void collect() override;

  struct Handles;
  explicit OpenAlDevice(std::unique_ptr<Handles> handles, std::string name);

 private:
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    unsigned id = 0;
  };
  struct VoiceSlot {
    unsigned source = 0;
    AudioClipPtr clip;  // keeps the buffer's clip alive while attached
  };
  unsigned bufferFor(const AudioClipPtr& clip);
  VoiceSlot* slot(Voice v);

  std::unique_ptr<Handles> handles_;
  std::string name_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  std::unordered_map<Voice, VoiceSlot> voices_;
};

}  // namespace engine
