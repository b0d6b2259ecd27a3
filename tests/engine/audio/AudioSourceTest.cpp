/*
 * Checks the playback state an audio source reports: its place in the clip, looping, pitch,
 * pausing, one-shots and what switching the object off does. The parameterised tests run twice,
 * once with a silent audio module and once with none, and must give the same answers, so the place
 * has to come from the engine's clock and not from a device. Each test sets a generated clip on
 * the fixture's source and runs the world for a known time. Two plain tests at the end cover the
 * master volume and the cleaning of samples.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Makes seconds * 8000 mono samples of a sine, so tone(0.5f) has 4000 frames and lasts exactly
// half a second.
AudioClipPtr tone(float seconds, std::string name = "tone") {
  const int rate = 8000;
  std::vector<float> s(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(static_cast<float>(i) * 0.3f);
  return AudioClip::fromSamples(std::move(name), std::move(s), rate);
}

// Sources behave the same with the silent module and with no audio module at all.
class AudioSourceTest : public ::testing::TestWithParam<bool> {
 protected:
  // The module goes in before the load that creates the source. Play-on-awake is turned off so
  // that a test hears only what it starts itself.
  void SetUp() override {
    if (GetParam()) w.engine().addModule(std::make_unique<AudioSystem>(AudioOutput::Silent));
    w.load([&] {
      obj = &createObject("speaker");
      src = obj->addComponent<AudioSource>();
      src->setPlayOnAwake(false);
    });
  }
  TestWorld w{0.01};
  GameObject* obj = nullptr;
  AudioSource* src = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SilentModule" : "NoModule"; });

TEST_P(AudioSourceTest, ClipPlaysToItsEndOrWrapsWhenLooping) {
  src->setClip(tone(0.5f));
  src->play();
  EXPECT_TRUE(src->isPlaying());
  w.run(0.3);
  // The tolerance is just over one 0.01 s step.
  EXPECT_NEAR(src->time(), 0.3f, 0.011f);
  // The time scale does not slow sound.
  Time::setTimeScale(0.0f);
  w.run(0.1);
  Time::setTimeScale(1.0f);
  EXPECT_NEAR(src->time(), 0.4f, 0.011f);
  // 0.3 + 0.1 + 0.15 = 0.55 s is past the 0.5 s clip; a clip that has run out reports time 0.
  w.run(0.15);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0f);

  src->setLoop(true);
  src->play();
  // 1.2 s is two rounds of 0.5 s and 0.2 s more.
  w.run(1.2);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.2f, 0.011f);
  // Turning the loop off keeps the place and lets the clip run out.
  src->setLoop(false);
  EXPECT_NEAR(src->time(), 0.2f, 0.011f);
  w.run(0.35);
  EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioSourceTest, PitchScalesTheRateAndKeepsThePlace) {
  src->setClip(tone(1.0f));
  src->setPitch(2.0f);
  src->play();
  w.run(0.2);
  EXPECT_NEAR(src->time(), 0.4f, 0.021f);
  // Time already played is not rescaled: 0.2 s at pitch 2 stays 0.4, then 0.4 s at pitch 0.5 adds
  // 0.2. The tolerance is wider because one step at pitch 2 moves 0.02 s.
  src->setPitch(0.5f);
  EXPECT_NEAR(src->time(), 0.4f, 0.021f);
  w.run(0.4);
  EXPECT_NEAR(src->time(), 0.6f, 0.021f);
  // 0.85 s at half speed adds 0.425 to 0.6, which passes the 1 s end.
  w.run(0.85);
  EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioSourceTest, OneShotsDoNotCountAsPlaying) {
  src->playOneShot(tone(0.2f), 0.5f);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->oneShotCount(), 1);

  src->setClip(tone(0.5f));
  src->play();
  src->playOneShot(tone(0.3f));
  EXPECT_EQ(src->oneShotCount(), 2);
  // After 0.25 s the 0.2 s one-shot has ended, while the 0.3 s one and the 0.5 s main clip go on.
  w.run(0.25);
  EXPECT_EQ(src->oneShotCount(), 1);
  EXPECT_TRUE(src->isPlaying());
  // Stopping the main clip silences the one-shots too.
  src->stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->oneShotCount(), 0);
}

TEST_P(AudioSourceTest, PauseHoldsThePlaceAndPlayRestarts) {
  src->setClip(tone(1.0f));
  src->play();
  w.run(0.3);
  src->pause();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(src->isPaused());
  w.run(0.5);
  EXPECT_NEAR(src->time(), 0.3f, 0.011f);
  src->unPause();
  w.run(0.2);
  EXPECT_NEAR(src->time(), 0.5f, 0.011f);
  // Calling play on a source that is already playing starts the clip over; only unPause carries on
  // from the held place.
  src->play();
  EXPECT_NEAR(src->time(), 0.0f, 0.011f);
  // A new clip stops the old one.
  src->setClip(tone(1.0f, "other"));
  EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioSourceTest, SwitchingOffStopsAndPlayOnAwakeRestarts) {
  src->setClip(tone(1.0f));
  src->setPlayOnAwake(true);
  src->play();
  obj->setActive(false);
  EXPECT_FALSE(src->isPlaying());
  {
    LogCapture log;
    // Playing while the object is off is refused with a warning, not remembered; the later start
    // comes from play-on-awake.
    src->play();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "switched off"));
  }
  obj->setActive(true);
  EXPECT_TRUE(src->isPlaying());
  src->setEnabled(false);
  EXPECT_FALSE(src->isPlaying());
}

TEST_P(AudioSourceTest, PlayDuringBuildStartsWhenTheObjectGoesLive) {
  AudioSource* built = nullptr;
  w.load([&] {
    auto& o = createObject("music");
    built = o.addComponent<AudioSource>(tone(0.5f));
    built->setPlayOnAwake(false);
    // With play-on-awake off, only this call made during the build can be what starts the sound.
    built->play();
  }, "Second");
  EXPECT_TRUE(built->isPlaying());
}

TEST_P(AudioSourceTest, BadSettingsAreClampedOrIgnored) {
  struct Case {
    float in;
    float volume;
    float pitch;
  };
  // The order of rows matters: NaN and infinity leave the setting alone, so they expect the 1 and
  // 3 that the row for 7 left behind.
  const Case cases[] = {{0.5f, 0.5f, 0.5f}, {-1.0f, 0.0f, 0.05f}, {7.0f, 1.0f, 3.0f}, {NAN, 1.0f, 3.0f},
                        {INFINITY, 1.0f, 3.0f}};
  LogCapture log;
  for (const Case& c : cases) {
    src->setVolume(c.in);
    src->setPitch(c.in);
    EXPECT_EQ(src->volume(), c.volume) << c.in;
    EXPECT_EQ(src->pitch(), c.pitch) << c.in;
  }
  // Two non-finite inputs, each given to two setters, make four messages; out-of-range numbers are
  // clamped without this one.
  EXPECT_EQ(log.count("non-finite"), 4);
}

TEST(AudioListener, MasterVolumeIsClampedAndKept) {
  TestWorld w;
  w.engine().addModule(std::make_unique<AudioSystem>(AudioOutput::Silent));
  AudioListener::setVolume(0.25f);
  EXPECT_EQ(AudioListener::volume(), 0.25f);
  AudioListener::setVolume(3.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::setVolume(NAN);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  // The master volume is static and outlives the world, so it is put back to full for the tests
  // that follow.
  AudioListener::setVolume(1.0f);
}

TEST(AudioClip, SamplesAreSanitised) {
  // Five samples in two channels make two whole frames and the odd fifth is dropped. NaN becomes 0
  // and the rest is clamped to -1..1; two frames at 1000 Hz last 0.002 s.
  auto c = AudioClip::fromSamples("c", {0.5f, NAN, 2.0f, -3.0f, 0.1f}, 1000, 2);
  ASSERT_EQ(c->frames(), 2u);
  EXPECT_EQ(c->samples(), (std::vector<float>{0.5f, 0.0f, 1.0f, -1.0f}));
  EXPECT_FLOAT_EQ(c->length(), 0.002f);
  LogCapture log;
  // A zero rate still gives a clip object, but one without frames.
  EXPECT_EQ(AudioClip::fromSamples("bad", {0.1f}, 0)->frames(), 0u);
  EXPECT_TRUE(log.contains(LogLevel::Error, "bad format"));
}

}  // namespace
