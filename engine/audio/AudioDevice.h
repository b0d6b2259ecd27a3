#pragma once
// A sound output: voices that each play one clip. The OpenAL device is the only one that makes
// sound; with no device the sources still keep their play positions (see Playback).
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioDevice {
 public:
  using Voice = unsigned;  // 0 is no voice
  virtual ~AudioDevice() = default;

  virtual std::string name() const = 0;
  // 0 when the device has no voice left.
  virtual Voice createVoice() = 0;
  virtual void destroyVoice(Voice v) = 0;
  virtual void start(Voice v, const AudioClipPtr& clip, bool loop, float offsetSeconds) = 0;
  virtual void stop(Voice v) = 0;
  virtual void pause(Voice v) = 0;
  virtual void resume(Voice v) = 0;
  virtual void setGain(Voice v, float gain) = 0;
  virtual void setPitch(Voice v, float pitch) = 0;
  virtual void setLoop(Voice v, bool loop) = 0;
  virtual void setMasterGain(float gain) = 0;
  // Frees what no voice uses any more (buffers of clips that are gone).
  virtual void collect() {}
};

}  // namespace engine
