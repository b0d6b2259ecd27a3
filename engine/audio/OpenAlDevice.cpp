#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

struct OpenAlDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  ~Handles() {
    if (context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

namespace {
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// A machine without a sound card is usual (servers, CI): looking for a device there must not fill the
// terminal with ALSA's and OpenAL's own complaints, so both are quiet while a device is sought.
// ALSOFT_LOGLEVEL stays the user's own where it is set.
ALCdevice* openQuietly() {
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  snd_lib_error_set_handler(&ignoreAlsaMessage);
  ALCdevice* device = alcOpenDevice(nullptr);
  snd_lib_error_set_handler(nullptr);
  return device;
}
}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::open() {
  auto h = std::make_unique<Handles>();
  h->device = openQuietly();
  if (!h->device) return nullptr;
  h->context = alcCreateContext(h->device, nullptr);
  if (!h->context || alcMakeContextCurrent(h->context) != ALC_TRUE) {
    Log::warning("Audio: could not create an OpenAL context");
    return nullptr;
  }
  const ALCchar* spec = alcGetString(h->device, ALC_DEVICE_SPECIFIER);
  return std::make_unique<OpenAlDevice>(std::move(h), spec ? spec : "OpenAL");
}

OpenAlDevice::OpenAlDevice(std::unique_ptr<Handles> handles, std::string name)
    : handles_(std::move(handles)), name_(std::move(name)) {}

OpenAlDevice::~OpenAlDevice() {
  for (auto& [id, v] : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  voices_.clear();
  for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.id);
  buffers_.clear();
}

OpenAlDevice::VoiceSlot* OpenAlDevice::slot(Voice v) {
  auto it = voices_.find(v);
  return it == voices_.end() ? nullptr : &it->second;
}

AudioDevice::Voice OpenAlDevice::createVoice() {
  alGetError();
  ALuint src = 0;
  alGenSources(1, &src);
  if (alGetError() != AL_NO_ERROR || src == 0) return 0;
  // Every source is heard as 2D, at the listener.
  alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(src, AL_POSITION, 0, 0, 0);
  alSourcef(src, AL_ROLLOFF_FACTOR, 0);
  voices_[src] = VoiceSlot{src, nullptr};
  return src;
}

void OpenAlDevice::destroyVoice(Voice v) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  alSourcei(it->second.source, AL_BUFFER, 0);
  alDeleteSources(1, &it->second.source);
  voices_.erase(it);
}

unsigned OpenAlDevice::bufferFor(const AudioClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end() && !it->second.clip.expired()) return it->second.id;
  if (it != buffers_.end()) {
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  std::vector<ALshort> pcm(clip->samples().size());
  std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(),
                 [](float s) { return static_cast<ALshort>(std::lround(s * 32767.0f)); });
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    Log::warning("Audio: could not upload clip '" + clip->name() + "'");
    alDeleteBuffers(1, &id);
    return 0;
  }
  buffers_[clip.get()] = Buffer{clip, id};
  return id;
}

void OpenAlDevice::start(Voice v, const AudioClipPtr& clip, bool loop, float offsetSeconds) {
  VoiceSlot* s = slot(v);
  if (!s || !clip || clip->frames() == 0) return;
  alSourceStop(s->source);
  const unsigned buffer = bufferFor(clip);
  if (buffer == 0) return;
  alSourcei(s->source, AL_BUFFER, static_cast<ALint>(buffer));
  s->clip = clip;
  alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  if (offsetSeconds > 0) alSourcef(s->source, AL_SEC_OFFSET, std::min(offsetSeconds, clip->length()));
  alSourcePlay(s->source);
}

void OpenAlDevice::stop(Voice v) {
  if (VoiceSlot* s = slot(v)) {
    alSourceStop(s->source);
    alSourcei(s->source, AL_BUFFER, 0);
    s->clip.reset();
  }
}

void OpenAlDevice::pause(Voice v) {
  if (VoiceSlot* s = slot(v)) alSourcePause(s->source);
}

void OpenAlDevice::resume(Voice v) {
  if (VoiceSlot* s = slot(v); s && s->clip) alSourcePlay(s->source);
}

void OpenAlDevice::setGain(Voice v, float gain) {
  if (VoiceSlot* s = slot(v)) alSourcef(s->source, AL_GAIN, gain);
}

void OpenAlDevice::setPitch(Voice v, float pitch) {
  if (VoiceSlot* s = slot(v)) alSourcef(s->source, AL_PITCH, pitch);
}

void OpenAlDevice::setLoop(Voice v, bool loop) {
  if (VoiceSlot* s = slot(v)) alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlDevice::setMasterGain(float gain) { alListenerf(AL_GAIN, gain); }

void OpenAlDevice::collect() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
