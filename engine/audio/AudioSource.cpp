/*
 * Keeps a source's play state on the engine clock and mirrors it to device voices when there are
 * any. Playback and the end times of one-shots decide what is playing; the device is told
 * afterwards, so the answers are the same in silence. Device access goes through device(), which
 * first forgets voices that belong to another audio system. The main voice is made on first need
 * and reused, while each one-shot gets a voice of its own. refresh() ends whatever the clock says
 * has run out.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
bool finiteOrWarn(float v, const char* what) {
  if (std::isfinite(v)) return true;
  Log::warning(std::string("AudioSource: ignoring a non-finite ") + what);
  return false;
}
}  // namespace

AudioSource::~AudioSource() = default;

double AudioSource::now() { return Engine::hasCurrent() ? Engine::current().realtime() : 0.0; }

AudioDevice* AudioSource::device() {
  if (!Engine::hasCurrent()) return nullptr;
  AudioSystem* sys = AudioSystem::current();
  // Serials tell systems apart, so voice numbers from an old system are never sent to a new
  // device. Storing the new serial also means track() is called once per system, not on every
  // access.
  if (!sys || sys->serial() != systemSerial_) {
    // Whatever voices we held belonged to another system, or none.
    mainVoice_ = 0;
    mainSounding_ = false;
    for (auto& s : oneShots_) s.voice = 0;
    systemSerial_ = sys ? sys->serial() : 0;
    if (!sys) return nullptr;
    sys->track(*this);
  }
  return sys->device();
}

AudioDevice::Voice AudioSource::mainVoice() {
  AudioDevice* dev = device();
  if (!dev) return 0;
  if (mainVoice_ == 0) mainVoice_ = dev->createVoice();
  return mainVoice_;
}

void AudioSource::setClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  // The old clip's length decides whether it is still playing, so this check comes before clip_
  // changes.
  if (playback_.playing(now(), clipLength(), loop_) || playback_.paused()) {
    playback_.stop();
    if (AudioDevice* dev = device(); dev && mainVoice_) dev->stop(mainVoice_);
    mainSounding_ = false;
  }
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float v) {
  if (!finiteOrWarn(v, "volume")) return;
  volume_ = std::clamp(v, 0.0f, 1.0f);
  applyGains();
}

void AudioSource::setMute(bool on) {
  mute_ = on;
  applyGains();
}

void AudioSource::applyGains() {
  AudioDevice* dev = device();
  if (!dev) return;
  // Muting only sends a gain of 0; volume_ is kept, so unmuting brings the old level back.
  if (mainVoice_) dev->setGain(mainVoice_, gain(1.0f));
  for (auto& s : oneShots_)
    if (s.voice) dev->setGain(s.voice, gain(s.volumeScale));
}

void AudioSource::setPitch(float p) {
  if (!finiteOrWarn(p, "pitch")) return;
  p = std::clamp(p, 0.05f, 3.0f);
  playback_.setPitch(now(), p, clipLength(), loop_);
  pitch_ = p;
  if (AudioDevice* dev = device()) {
    if (mainVoice_) dev->setPitch(mainVoice_, pitch_);
    for (auto& s : oneShots_)
      if (s.voice) dev->setPitch(s.voice, pitch_);
  }
}

void AudioSource::setLoop(bool on) {
  if (on == loop_) return;
  // The playback is given the old loop setting, so loop_ may change only after this call.
  playback_.setLoop(now(), loop_, clipLength());
  loop_ = on;
  if (AudioDevice* dev = device(); dev && mainVoice_) dev->setLoop(mainVoice_, on);
}

void AudioSource::setSpatialBlend(float b) {
  if (finiteOrWarn(b, "spatial blend")) spatialBlend_ = std::clamp(b, 0.0f, 1.0f);
}

void AudioSource::play() {
  if (!gameObject().isLive()) {
    // Remembered until onLiveChanged(), which starts the clip even when playOnAwake_ is off.
    playWhenLive_ = true;
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::warning("AudioSource on '" + gameObject().name + "': cannot play while switched off");
    return;
  }
  if (!clip_) return;
  startMain(0.0f);
}

void AudioSource::startMain(float offset) {
  // The clock starts whether or not a voice can be had, so time() and isPlaying() work without a
  // device.
  playback_.start(now(), offset, pitch_);
  if (const AudioDevice::Voice v = mainVoice()) {
    AudioDevice* dev = device();
    // Gain and pitch are set before the start because a reused voice may still carry older values.
    dev->setGain(v, gain(1.0f));
    dev->setPitch(v, pitch_);
    dev->start(v, clip_, loop_, offset);
    mainSounding_ = true;
  }
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) return;
  if (!finiteOrWarn(volumeScale, "one-shot volume")) return;
  if (!gameObject().isLive() || !isActiveAndEnabled()) {
    Log::warning("AudioSource on '" + gameObject().name + "': cannot play a one-shot while switched off");
    return;
  }
  // Ended one-shots go first, so their voices are free before a new one is asked for.
  dropEndedOneShots();
  volumeScale = std::max(volumeScale, 0.0f);
  // The end time allows for pitch: a 2 second clip at pitch 0.5 ends 4 seconds from now.
  // setPitch() keeps pitch_ at 0.05 or more, so the division never meets zero.
  OneShot s{clip, now() + clip->length() / pitch_, volumeScale, 0};
  if (AudioDevice* dev = device()) {
    s.voice = dev->createVoice();
    if (s.voice) {
      dev->setGain(s.voice, gain(volumeScale));
      dev->setPitch(s.voice, pitch_);
      dev->start(s.voice, clip, false, 0.0f);
    }
  }
  // Kept even when it got no voice, so oneShotCount() includes it until its time is up.
  oneShots_.push_back(std::move(s));
}

void AudioSource::stop() {
  playWhenLive_ = false;
  playback_.stop();
  if (AudioDevice* dev = device()) {
    if (mainVoice_ && mainSounding_) dev->stop(mainVoice_);
    // One-shot voices are destroyed, but the main voice is only stopped and stays ready for the
    // next play().
    for (auto& s : oneShots_)
      if (s.voice) dev->destroyVoice(s.voice);
  }
  mainSounding_ = false;
  oneShots_.clear();
}

void AudioSource::pause() {
  // Pausing touches the main clip alone; one-shots run on.
  if (!playback_.playing(now(), clipLength(), loop_)) return;
  playback_.pause(now(), clipLength(), loop_);
  if (AudioDevice* dev = device(); dev && mainVoice_) dev->pause(mainVoice_);
}

void AudioSource::unPause() {
  if (!playback_.paused()) return;
  playback_.resume(now());
  if (AudioDevice* dev = device(); dev && mainVoice_) dev->resume(mainVoice_);
}

bool AudioSource::isPlaying() const { return playback_.playing(now(), clipLength(), loop_); }

float AudioSource::time() const { return playback_.position(now(), clipLength(), loop_); }

int AudioSource::oneShotCount() const {
  const double t = now();
  // Compares times rather than taking the list size, as ended entries stay listed until the next
  // clean-up.
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [t](const OneShot& s) { return s.endsAt > t; }));
}

void AudioSource::dropEndedOneShots() {
  const double t = now();
  AudioDevice* dev = device();
  std::erase_if(oneShots_, [&](const OneShot& s) {
    if (s.endsAt > t) return false;
    if (dev && s.voice) dev->destroyVoice(s.voice);
    return true;
  });
}

void AudioSource::refresh() {
  dropEndedOneShots();
  // A paused clip is not playing either, so it is ruled out here to keep its position.
  if (mainSounding_ && !isPlaying() && !isPaused()) {
    // The clip ran out by the engine's clock; make the device agree.
    if (AudioDevice* dev = device(); dev && mainVoice_) dev->stop(mainVoice_);
    mainSounding_ = false;
    playback_.stop();
  }
}

void AudioSource::releaseVoices() {
  // stop() comes first, while the main voice number is still known.
  stop();
  if (AudioDevice* dev = device(); dev && mainVoice_) dev->destroyVoice(mainVoice_);
  mainVoice_ = 0;
}

void AudioSource::onLiveChanged(bool live) {
  if (live) {
    const bool start = playWhenLive_ || playOnAwake_;
    // Cleared either way, so an old request cannot start the clip the next time the object goes
    // live.
    playWhenLive_ = false;
    if (start && clip_) startMain(0.0f);
  } else {
    stop();
  }
}

void AudioSource::onDestroyed() { releaseVoices(); }

}  // namespace engine
