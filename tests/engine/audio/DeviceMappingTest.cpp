// What a source asks of the output device, seen through a recording device.
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TestWorld.h"

using namespace engine;

namespace {

struct VoiceState {
  AudioClipPtr clip;
  bool playing = false;
  bool paused = false;
  float gain = 1, pitch = 1;
  bool loop = false;
};

// What the device was told, kept outside it so that a test can still read it after the audio
// system has taken ownership of the device.
struct Recording {
  std::map<AudioDevice::Voice, VoiceState> voices;
  float master = 1;
};

class RecordingDevice final : public AudioDevice {
 public:
  explicit RecordingDevice(Recording& r) : r_(r) {}
  std::string name() const override { return "recording"; }
  Voice createVoice() override {
    // Ids start at 1 and are not reused, so walking the map goes through the voices in the order
    // they were created.
    r_.voices[++last_] = {};
    return last_;
  }
  void destroyVoice(Voice v) override { r_.voices.erase(v); }
  void start(Voice v, const AudioClipPtr& clip, bool loop, float) override {
    auto& s = at(v);
    s.clip = clip;
    s.loop = loop;
    s.playing = true;
    s.paused = false;
  }
  // The clip stays on a stopped voice, which lets Rig::main find it after playback has ended.
  void stop(Voice v) override { at(v).playing = at(v).paused = false; }
  void pause(Voice v) override { at(v).paused = true; }
  void resume(Voice v) override { at(v).paused = false; }
  void setGain(Voice v, float g) override { at(v).gain = g; }
  void setPitch(Voice v, float p) override { at(v).pitch = p; }
  void setLoop(Voice v, bool l) override { at(v).loop = l; }
  void setMasterGain(float g) override { r_.master = g; }

 private:
  VoiceState& at(Voice v) {
    // A call on a freed voice fails the test here; the lookup after it then makes a blank entry,
    // so the test can run on to its end.
    EXPECT_TRUE(r_.voices.count(v)) << "voice " << v << " used after it was freed";
    return r_.voices[v];
  }
  Recording& r_;
  Voice last_ = 0;
};

// Each call makes a new clip, so a one-shot's clip never compares equal to the source's own.
AudioClipPtr clip(float seconds) {
  return AudioClip::fromSamples("c", std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.1f), 1000);
}

struct Rig {
  // Declared before the world so that it is destroyed after it: the device holds a reference to it
  // until the audio system is gone.
  Recording rec;
  TestWorld w{0.01};
  GameObject* obj = nullptr;
  AudioSource* src = nullptr;
  Rig() {
    w.engine().addModule(std::make_unique<AudioSystem>(std::make_unique<RecordingDevice>(rec)));
    w.load([&] {
      obj = &createObject("speaker");
      src = obj->addComponent<AudioSource>(clip(1.0f));
      src->setPlayOnAwake(false);
    });
  }
  // The one voice playing the main clip.
  VoiceState& main() {
    for (auto& [id, v] : rec.voices)
      if (v.clip == src->clip()) return v;
    ADD_FAILURE() << "no main voice";
    // Indexing creates a blank voice, giving the caller something valid to refer to after the
    // failure.
    return rec.voices[999];
  }
};

TEST(DeviceMapping, MainVoiceFollowsTheSourceSettings) {
  Rig r;
  r.src->setVolume(0.5f);
  r.src->setPitch(1.5f);
  r.src->play();
  EXPECT_TRUE(r.main().playing);
  EXPECT_EQ(r.main().gain, 0.5f);
  EXPECT_EQ(r.main().pitch, 1.5f);
  EXPECT_FALSE(r.main().loop);
  // Muting sends a gain of 0 but keeps the volume, so unmuting brings 0.5 back.
  r.src->setMute(true);
  EXPECT_EQ(r.main().gain, 0.0f);
  r.src->setMute(false);
  EXPECT_EQ(r.main().gain, 0.5f);
  r.src->setLoop(true);
  EXPECT_TRUE(r.main().loop);
  r.src->pause();
  EXPECT_TRUE(r.main().paused);
  r.src->unPause();
  EXPECT_FALSE(r.main().paused);
  r.src->stop();
  EXPECT_FALSE(r.main().playing);

  AudioListener::setVolume(0.3f);
  EXPECT_EQ(r.rec.master, 0.3f);
  // A new output starts at the master volume already set.
  Recording other;
  // This second system is built directly, without being added to the engine, and must pass the
  // stored master volume to its device unasked.
  AudioSystem again(std::make_unique<RecordingDevice>(other));
  EXPECT_EQ(other.master, 0.3f);
  // Puts the static volume back for later tests.
  AudioListener::setVolume(1.0f);
}

TEST(DeviceMapping, ClipsThatRanOutByTheClockAreStoppedOnTheDevice) {
  Rig r;
  r.src->play();
  // The device may lag the engine's clock (fixed frames run faster than the wall); the clock wins.
  r.w.run(1.05);
  EXPECT_FALSE(r.src->isPlaying());
  // The recording device does not end voices by itself; this flag goes false only through a stop
  // call from the engine.
  EXPECT_FALSE(r.main().playing);
}

TEST(DeviceMapping, OneShotsHaveTheirOwnVoicesUntilTheyEnd) {
  Rig r;
  r.src->setVolume(0.8f);
  r.src->play();
  r.src->playOneShot(clip(0.2f), 0.5f);
  r.src->playOneShot(clip(0.5f));
  ASSERT_EQ(r.rec.voices.size(), 3u);
  std::vector<float> gains;
  for (auto& [id, v] : r.rec.voices) gains.push_back(v.gain);
  // In creation order: the main voice at 0.8, a one-shot at 0.8 * 0.5 = 0.4, and one at the
  // default scale of 1.
  EXPECT_EQ(gains, (std::vector<float>{0.8f, 0.4f, 0.8f}));
  // 0.3 s outlasts the 0.2 s one-shot, whose voice is freed, but not the 0.5 s one.
  r.w.run(0.3);
  EXPECT_EQ(r.rec.voices.size(), 2u);
  r.src->stop();
  EXPECT_EQ(r.rec.voices.size(), 1u);  // the main voice is kept for the next play
}

TEST(DeviceMapping, SwitchingOffStopsAndDestroyingFreesEveryVoice) {
  Rig r;
  r.src->play();
  r.src->playOneShot(clip(0.5f));
  r.obj->setActive(false);
  EXPECT_FALSE(r.main().playing);
  // Switching off frees the one-shot's voice and keeps the main one; only destroying the object
  // gives that back too.
  EXPECT_EQ(r.rec.voices.size(), 1u);
  r.obj->setActive(true);
  r.src->play();
  destroy(r.obj);
  r.w.step();
  EXPECT_TRUE(r.rec.voices.empty());
}

}  // namespace
