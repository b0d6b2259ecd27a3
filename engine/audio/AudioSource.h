#pragma once
// A sound source on an object: one main clip (play, pause, stop, loop) plus any number of
// fire-and-forget one-shots. Positions run on the engine's real clock, so the time scale does not
// slow sound, and they are kept the same way whether or not a sound card is present.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Playback.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip) : clip_(std::move(clip)) {}
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return clip_; }
  // A new clip stops the one playing.
  void setClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  void setVolume(float v);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void setPitch(float p);  // clamped to 0.05..3
  bool loop() const { return loop_; }
  void setLoop(bool on);
  bool mute() const { return mute_; }
  void setMute(bool on);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  // 0 is 2D, 1 fully 3D; everything is heard as 2D for now.
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float b);

  // Starts the main clip from its beginning. On an object still being built it starts when the
  // object goes live; on a switched-off source it is logged and ignored.
  void play();
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  void stop();  // the main clip and every one-shot
  void pause();
  void unPause();

  // True while the main clip plays; one-shots do not count.
  bool isPlaying() const;
  bool isPaused() const { return playback_.paused(); }
  // Seconds into the main clip.
  float time() const;
  // One-shots still sounding.
  int oneShotCount() const;

  // Ends voices that have run out (called once a frame by the audio module).
  void refresh();

 protected:
  void onLiveChanged(bool live) override;
  void onDestroyed() override;

 private:
  struct OneShot {
    AudioClipPtr clip;
    double endsAt;
    float volumeScale;
    AudioDevice::Voice voice;
  };
  static double now();
  float clipLength() const { return clip_ ? clip_->length() : 0.0f; }
  float gain(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
  // The device, when there is one and our voices belong to it.
  AudioDevice* device();
  AudioDevice::Voice mainVoice();
  void startMain(float offset);
  void releaseVoices();
  void applyGains();
  void dropEndedOneShots();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  float spatialBlend_ = 0.0f;
  bool playWhenLive_ = false;

  Playback playback_;
  std::vector<OneShot> oneShots_;
  AudioDevice::Voice mainVoice_ = 0;
  bool mainSounding_ = false;  // the device voice was started and not yet stopped
  unsigned systemSerial_ = 0;  // the audio system our voices belong to
};

}  // namespace engine
