/*
 * Plays clips through OpenAL, whose functions are looked up at run time instead of being linked.
 * open() loads the library, opens the default device and makes a context current; the other
 * methods rely on that having succeeded. Each voice is one OpenAL source, and its slot holds a
 * shared pointer to the clip it plays. Uploaded buffers are cached per clip with a weak pointer,
 * so voices share them and collect() can free those whose clip is gone.
 */
#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {
// OpenAL Soft (and ALSA, to hush it), opened when a device is first sought: a run that plays silently
// (--no-render, tests) never loads them and the five libraries they pull in.
struct OpenAl {
  // decltype only takes the type from the header and does not use the function, so no link to the
  // library is needed.
  decltype(&::alGetError) alGetError;
  decltype(&::alGenSources) alGenSources;
  decltype(&::alSourcei) alSourcei;
  decltype(&::alSource3f) alSource3f;
  decltype(&::alSourcef) alSourcef;
  decltype(&::alSourceStop) alSourceStop;
  decltype(&::alDeleteSources) alDeleteSources;
  decltype(&::alDeleteBuffers) alDeleteBuffers;
  decltype(&::alGenBuffers) alGenBuffers;
  decltype(&::alBufferData) alBufferData;
  decltype(&::alSourcePlay) alSourcePlay;
  decltype(&::alSourcePause) alSourcePause;
  decltype(&::alListenerf) alListenerf;
  decltype(&::alcOpenDevice) alcOpenDevice;
  decltype(&::alcCreateContext) alcCreateContext;
  decltype(&::alcMakeContextCurrent) alcMakeContextCurrent;
  decltype(&::alcGetString) alcGetString;
  decltype(&::alcDestroyContext) alcDestroyContext;
  decltype(&::alcCloseDevice) alcCloseDevice;
};

struct Alsa {
  decltype(&::snd_lib_error_set_handler) error_set_handler;
};

// Null, logged once, when either cannot be opened or lacks a function.
const OpenAl* openAl() {
  // A function-local static runs its initialiser once, so a failed load is remembered too and not
  // tried again.
  static const std::optional<OpenAl> library = []() -> std::optional<OpenAl> {
    // Static so that it outlives this lambda; the function pointers are useless once the library
    // is unloaded.
    static const SharedLibrary lib("libopenal.so.1", "Audio");
    if (!lib.isOpen()) return std::nullopt;
    OpenAl a{};
    // A single & evaluates every operand, so each name is looked up even after one has failed.
    const bool all = lib.bind("alGetError", a.alGetError) &
                     lib.bind("alGenSources", a.alGenSources) &
                     lib.bind("alSourcei", a.alSourcei) &
                     lib.bind("alSource3f", a.alSource3f) &
                     lib.bind("alSourcef", a.alSourcef) &
                     lib.bind("alSourceStop", a.alSourceStop) &
                     lib.bind("alDeleteSources", a.alDeleteSources) &
                     lib.bind("alDeleteBuffers", a.alDeleteBuffers) &
                     lib.bind("alGenBuffers", a.alGenBuffers) &
                     lib.bind("alBufferData", a.alBufferData) &
                     lib.bind("alSourcePlay", a.alSourcePlay) &
                     lib.bind("alSourcePause", a.alSourcePause) &
                     lib.bind("alListenerf", a.alListenerf) &
                     lib.bind("alcOpenDevice", a.alcOpenDevice) &
                     lib.bind("alcCreateContext", a.alcCreateContext) &
                     lib.bind("alcMakeContextCurrent", a.alcMakeContextCurrent) &
                     lib.bind("alcGetString", a.alcGetString) &
                     lib.bind("alcDestroyContext", a.alcDestroyContext) &
                     lib.bind("alcCloseDevice", a.alcCloseDevice);
    // All or nothing: callers that get a table can use any entry without checking it for null.
    if (!all) return std::nullopt;
    return a;
  }();
  return library ? &*library : nullptr;
}

// Failure here only means that ALSA is not hushed; a device is still sought.
const Alsa* alsa() {
  static const std::optional<Alsa> library = []() -> std::optional<Alsa> {
    static const SharedLibrary lib("libasound.so.2", "Audio");
    Alsa a{};
    if (!lib.isOpen() || !lib.bind("snd_lib_error_set_handler", a.error_set_handler)) return std::nullopt;
    return a;
  }();
  return library ? &*library : nullptr;
}

// Only called once open() has found the library.
const OpenAl& lib() { return *openAl(); }
}  // namespace

struct OpenAlDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // The order matters: a context must not be current when it is destroyed, and a device cannot be
  // closed while it still has a context. The null checks let this clean up after an open() that
  // stopped halfway.
  ~Handles() {
    if (context) {
      lib().alcMakeContextCurrent(nullptr);
      lib().alcDestroyContext(context);
    }
    if (device) lib().alcCloseDevice(device);
  }
};

namespace {
void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// A machine without a sound card is usual (servers, CI): looking for a device there must not fill the
// terminal with ALSA's and OpenAL's own complaints, so both are quiet while a device is sought.
// ALSOFT_LOGLEVEL stays the user's own where it is set.
ALCdevice* openQuietly() {
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  const Alsa* quiet = alsa();
  // The handler is process-wide in ALSA, so it is swapped just around the open call; passing null
  // afterwards brings back ALSA's default.
  if (quiet) quiet->error_set_handler(&ignoreAlsaMessage);
  ALCdevice* device = lib().alcOpenDevice(nullptr);
  if (quiet) quiet->error_set_handler(nullptr);
  return device;
}
}  // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::open() {
  if (!openAl()) return nullptr;
  auto h = std::make_unique<Handles>();
  h->device = openQuietly();
  if (!h->device) return nullptr;
  h->context = lib().alcCreateContext(h->device, nullptr);
  if (!h->context || lib().alcMakeContextCurrent(h->context) != ALC_TRUE) {
    Log::warning("Audio: could not create an OpenAL context");
    // Returning drops h, whose destructor releases the device and any context already made.
    return nullptr;
  }
  const ALCchar* spec = lib().alcGetString(h->device, ALC_DEVICE_SPECIFIER);
  return std::make_unique<OpenAlDevice>(std::move(h), spec ? spec : "OpenAL");
}

OpenAlDevice::OpenAlDevice(std::unique_ptr<Handles> handles, std::string name)
    : handles_(std::move(handles)), name_(std::move(name)) {}

// Sources go before buffers, because OpenAL refuses to delete a buffer that a source still uses.
// handles_ is destroyed after this body, so the context is still there for these calls.
OpenAlDevice::~OpenAlDevice() {
  for (auto& [id, v] : voices_) {
    lib().alSourceStop(v.source);
    lib().alDeleteSources(1, &v.source);
  }
  voices_.clear();
  for (auto& [key, b] : buffers_) lib().alDeleteBuffers(1, &b.id);
  buffers_.clear();
}

// Null for 0 and for voices already destroyed, which turns calls on them into no-ops.
OpenAlDevice::VoiceSlot* OpenAlDevice::slot(Voice v) {
  auto it = voices_.find(v);
  return it == voices_.end() ? nullptr : &it->second;
}

AudioDevice::Voice OpenAlDevice::createVoice() {
  // OpenAL keeps the first error until it is read, so an old one is cleared here to keep it from
  // being blamed on the next call.
  lib().alGetError();
  ALuint src = 0;
  lib().alGenSources(1, &src);
  if (lib().alGetError() != AL_NO_ERROR || src == 0) return 0;
  // Every source is heard as 2D, at the listener.
  lib().alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
  lib().alSource3f(src, AL_POSITION, 0, 0, 0);
  lib().alSourcef(src, AL_ROLLOFF_FACTOR, 0);
  // The source's own number serves as the voice number; 0 never gets this far, so it can mean no
  // voice.
  voices_[src] = VoiceSlot{src, nullptr};
  return src;
}

void OpenAlDevice::destroyVoice(Voice v) {
  auto it = voices_.find(v);
  if (it == voices_.end()) return;
  lib().alSourceStop(it->second.source);
  lib().alSourcei(it->second.source, AL_BUFFER, 0);
  lib().alDeleteSources(1, &it->second.source);
  voices_.erase(it);
}

// Gives the clip's buffer, uploading it on first use, or 0 when the upload fails. The cache is
// keyed by address, and a new clip can land where a dead one was; the expired weak pointer shows
// that such an entry is stale, and it is replaced.
unsigned OpenAlDevice::bufferFor(const AudioClipPtr& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end() && !it->second.clip.expired()) return it->second.id;
  if (it != buffers_.end()) {
    lib().alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  // Reading the samples makes those of a deferred clip, so the first start of long generated music
  // bears that cost. Scaling by 32767 maps 1 to 32767, -1 to -32767 and 0.5 to 16384, which all
  // fit 16 bits.
  std::vector<ALshort> pcm(clip->samples().size());
  std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(),
                 [](float s) { return static_cast<ALshort>(std::lround(s * 32767.0f)); });
  lib().alGetError();
  ALuint id = 0;
  lib().alGenBuffers(1, &id);
  // The size is in bytes: 1000 stereo frames are 2000 samples, so 4000 bytes.
  lib().alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip->sampleRate());
  // One check covers both calls above, as the first error stays until read.
  if (lib().alGetError() != AL_NO_ERROR) {
    Log::warning("Audio: could not upload clip '" + clip->name() + "'");
    lib().alDeleteBuffers(1, &id);
    return 0;
  }
  buffers_[clip.get()] = Buffer{clip, id};
  return id;
}

void OpenAlDevice::start(Voice v, const AudioClipPtr& clip, bool loop, float offsetSeconds) {
  VoiceSlot* s = slot(v);
  if (!s || !clip || clip->frames() == 0) return;
  // A source's buffer cannot be changed while it plays, so it is stopped first. If the upload then
  // fails, the voice stays silent.
  lib().alSourceStop(s->source);
  const unsigned buffer = bufferFor(clip);
  if (buffer == 0) return;
  lib().alSourcei(s->source, AL_BUFFER, static_cast<ALint>(buffer));
  // Holding the clip keeps its weak pointer in the cache alive, so collect() leaves a buffer in
  // use alone.
  s->clip = clip;
  lib().alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  if (offsetSeconds > 0) lib().alSourcef(s->source, AL_SEC_OFFSET, std::min(offsetSeconds, clip->length()));
  lib().alSourcePlay(s->source);
}

void OpenAlDevice::stop(Voice v) {
  if (VoiceSlot* s = slot(v)) {
    lib().alSourceStop(s->source);
    // Detaching the buffer and dropping the clip lets collect() delete the buffer once nobody else
    // holds the clip.
    lib().alSourcei(s->source, AL_BUFFER, 0);
    s->clip.reset();
  }
}

void OpenAlDevice::pause(Voice v) {
  if (VoiceSlot* s = slot(v)) lib().alSourcePause(s->source);
}

void OpenAlDevice::resume(Voice v) {
  // The clip check keeps a stopped voice from being started by a late resume; a paused source goes
  // on from where it was.
  if (VoiceSlot* s = slot(v); s && s->clip) lib().alSourcePlay(s->source);
}

void OpenAlDevice::setGain(Voice v, float gain) {
  if (VoiceSlot* s = slot(v)) lib().alSourcef(s->source, AL_GAIN, gain);
}

void OpenAlDevice::setPitch(Voice v, float pitch) {
  if (VoiceSlot* s = slot(v)) lib().alSourcef(s->source, AL_PITCH, pitch);
}

void OpenAlDevice::setLoop(Voice v, bool loop) {
  if (VoiceSlot* s = slot(v)) lib().alSourcei(s->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// The listener's gain scales all sources together, leaving the gain of each voice as it was.
void OpenAlDevice::setMasterGain(float gain) { lib().alListenerf(AL_GAIN, gain); }

void OpenAlDevice::collect() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      lib().alDeleteBuffers(1, &it->second.id);
      // erase() returns the next entry, so the iterator moves on only in the other branch.
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
