// The audio and settings service as the race uses it: clip routing, the volume keys, music fades,
// percentages, control type and quality.
#include <gtest/gtest.h>

#include "RaceKit.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/QualitySettings.h"

using namespace engine;
using racetest::RaceKit;

namespace {

// Constructing this sets up only the kit, and the service itself is created by load(). Tests use
// the gap to write settings, and effects() and music() must not be called before load() because sm
// is still null.
struct Service {
  RaceKit kit;
  SoundManager* sm = nullptr;
  // Builds the service's scene; stored settings written before this are what its wake reads.
  void load(bool sliders = true, const char* scene = "Sound Scene", int buildIndex = 91) {
    kit.world.load(
        [this, sliders] {
          sm = &racetest::addSoundService(content::node("SoundManager"), sliders);
        },
        scene, buildIndex);
    // The service is checked only after one step, by which time it has woken and applied the
    // stored settings.
    kit.world.step();
  }
  AudioSource& effects() { return *sm->soundSource; }
  AudioSource& music() { return *sm->musicSource; }
};
}  // namespace

TEST(SoundService, EachClipTakesItsPathVolumeAndLoop) {
  enum Path { Effect, Tick, Music };
  // The first volume and loop are for a direct PlayClip, the second pair for PlayClipWithWait.
  // They differ for three clips: the landing music is louder after a wait (0.4 against 0.3), and
  // the defeat and victory tracks play once at full volume instead of looping.
  struct Case {
    ClipName clip;
    Path path;
    float volume;
    bool loop;
    float waitVolume;
    bool waitLoop;
  } cases[] = {
      {ClipName::ClickBtnSound, Effect, 1, false, 1, false},
      {ClipName::CloseBtnSound, Effect, 1, false, 1, false},
      {ClipName::StartBtnSound, Effect, 1, false, 1, false},
      {ClipName::CoinPickUpSound, Effect, 1, false, 1, false},
      {ClipName::NewTruckUnlockSound, Effect, 1, false, 1, false},
      {ClipName::PanelMoveSound, Effect, 1, false, 1, false},
      {ClipName::CountingCoinSound, Tick, 0.2f, false, 0.2f, false},
      {ClipName::LandingScreenMusic, Music, 0.3f, true, 0.4f, true},
      {ClipName::Theme1BgMusic, Music, 1, true, 1, true},
      {ClipName::Theme2BgMusic, Music, 1, true, 1, true},
      {ClipName::Theme3BgMusic, Music, 1, true, 1, true},
      {ClipName::DefeatMusic, Music, 0.5f, true, 1, false},
      {ClipName::VictoryMusic, Music, 1, true, 1, false},
  };
  for (const auto& c : cases) {
    for (bool wait : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.clip)) + (wait ? " after a wait" : ""));
      // Each run needs a new service: the one-shot count must start at 0, and a track left from
      // the previous run would make the next one fade in late instead of starting at once.
      Service s;
      s.load();
      // A volume that matches no expected value, so the checks below show that playing the clip
      // sets it.
      s.effects().setVolume(0.5f);
      if (wait) {
        s.sm->startRoutine(s.sm->PlayClipWithWait(c.clip, 0.3f));
        s.kit.world.run(0.25);
        // The sum is 0 only if there was no one-shot and neither source is playing. The wait of
        // 0.3 s ends between this check at 0.25 s and the next ones at 0.35 s.
        EXPECT_EQ(s.effects().oneShotCount() + s.effects().isPlaying() + s.music().isPlaying(), 0);
        s.kit.world.run(0.1);
      } else {
        s.sm->PlayClip(c.clip);
      }
      const float volume = wait ? c.waitVolume : c.volume;
      const bool loop = wait ? c.waitLoop : c.loop;
      switch (c.path) {
        case Effect:
          EXPECT_EQ(s.effects().oneShotCount(), 1);
          EXPECT_EQ(s.effects().volume(), volume);
          EXPECT_FALSE(s.music().isPlaying());
          break;
        case Tick:
          // The tick is played as the source's own clip and not as a one-shot, so isPlaying() can
          // tell whether one is still sounding.
          EXPECT_EQ(s.effects().clip(), s.sm->countingCoinSound);
          EXPECT_TRUE(s.effects().isPlaying());
          EXPECT_EQ(s.effects().volume(), volume);
          break;
        case Music:
          EXPECT_EQ(s.music().clip(), s.sm->clipFor(c.clip));
          EXPECT_TRUE(s.music().isPlaying());
          EXPECT_EQ(s.music().volume(), volume);
          EXPECT_EQ(s.music().loop(), loop);
          EXPECT_EQ(s.effects().oneShotCount(), 0);
          break;
      }
    }
  }
  Service s;
  s.load();
  s.sm->PlayClip(static_cast<ClipName>(13));  // outside the list: nothing
  s.sm->PlayClip(static_cast<ClipName>(-1));
  EXPECT_EQ(s.effects().oneShotCount(), 0);
  EXPECT_FALSE(s.music().isPlaying());
}

TEST(SoundService, SoundKeyZeroSilencesEffectsAndTicksAndTicksNeverOverlap) {
  {
    // The block ends this service and its kit before the second one is built with a different
    // stored value.
    Service s;
    Settings::setFloat("Sound", 0.4f);
    s.load();
    s.sm->PlayClip(ClipName::ClickBtnSound);
    EXPECT_EQ(s.effects().oneShotCount(), 1);
    // The stored 0.4 does not scale the clip, which plays at 1. For effects the key works as a
    // switch: above zero they play, at zero they do not.
    EXPECT_EQ(s.effects().volume(), 1.0f);
    s.sm->PlayClip(ClipName::CountingCoinSound);
    s.sm->PlayClip(ClipName::CountingCoinSound);  // dropped while the first tick plays
    EXPECT_TRUE(s.effects().isPlaying());
  }
  Service s;
  Settings::setFloat("Sound", 0.0f);
  s.load();
  s.sm->PlayClip(ClipName::ClickBtnSound);
  s.sm->PlayClip(ClipName::CountingCoinSound);
  EXPECT_EQ(s.effects().oneShotCount(), 0);
  EXPECT_FALSE(s.effects().isPlaying());
}

TEST(SoundService, MusicKeyZeroStartsNoTrackNotEvenAfterTheSliderRises) {
  Service s;
  Settings::setFloat("Music", 0.0f);
  s.load();
  s.sm->PlayClip(ClipName::Theme1BgMusic);
  EXPECT_FALSE(s.music().isPlaying());
  // The track is not even assigned to the source, so there is nothing for the slider to bring back
  // later.
  EXPECT_EQ(s.music().clip(), nullptr);
  s.sm->MusicControl(0.8f);
  EXPECT_FALSE(s.music().isPlaying());
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
  // With the slider up again, the next request does start a track. The earlier one was dropped,
  // not queued.
  s.sm->PlayClip(ClipName::Theme2BgMusic);
  EXPECT_TRUE(s.music().isPlaying());
}

TEST(SoundService, SameTrackDoesNothingAndAnotherFadesLinearlyOverOneSecond) {
  Service s;
  s.load();
  // No track is held yet, so this one starts at once without a fade.
  s.sm->PlayClip(ClipName::Theme1BgMusic);
  s.music().stop();
  s.sm->PlayClip(ClipName::Theme1BgMusic);  // the clip it holds: no restart, even when stopped
  EXPECT_FALSE(s.music().isPlaying());
  // Started by hand, because the fade below needs a track that is playing.
  s.music().play();

  // The old track fades from 1 to 0 over a second while the source still holds it: about 0.5 after
  // 0.5 s and 0.05 after 0.95 s. Then the new clip takes over directly at its own volume of 0.5,
  // with no fade in.
  s.sm->PlayClip(ClipName::DefeatMusic);
  s.kit.world.run(0.5);
  EXPECT_EQ(s.music().clip(), s.sm->theme1BgMusic);
  EXPECT_NEAR(s.music().volume(), 0.5f, 0.03f);
  s.kit.world.run(0.45);
  EXPECT_NEAR(s.music().volume(), 0.05f, 0.03f);
  s.kit.world.run(0.1);
  EXPECT_EQ(s.music().clip(), s.sm->defeatMusic);
  EXPECT_TRUE(s.music().isPlaying());
  EXPECT_EQ(s.music().volume(), 0.5f);
  EXPECT_TRUE(s.music().loop());
}

TEST(SoundService, SliderPercentagesRoundHalvesToEven) {
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.125f, "12 %"}, {0.5f, "50 %"}, {1, "100 %"}, {0.75f, "75 %"}, {0, "0 %"}, {0.135f, "14 %"}};
  for (const auto& c : cases) EXPECT_EQ(volumePercentText(c.value), c.text) << c.value;
  Service s;
  s.load();
  // One slider move must reach three places: the text, the stored key and the volume of the
  // effects source.
  s.sm->SoundControl(0.125f);
  EXPECT_EQ(s.sm->SoundText->text, "12 %");
  EXPECT_FLOAT_EQ(Settings::getFloat("Sound"), 0.125f);
  EXPECT_FLOAT_EQ(s.effects().volume(), 0.125f);
}

TEST(SoundService, WakeAppliesStoredVolumesOnlyWithBothSliders) {
  {
    Service s;
    Settings::setFloat("Sound", 0.4f);
    // The listener's volume is set away from 1 first, to show that waking with sliders overwrites
    // it and waking without them leaves it alone.
    AudioListener::setVolume(0.3f);
    s.load();
    EXPECT_FLOAT_EQ(s.effects().volume(), 0.4f);
    EXPECT_FLOAT_EQ(s.sm->soundSlider->value(), 0.4f);
    EXPECT_EQ(s.sm->SoundText->text, "40 %");
    // The fallback of -1 tells a stored 1 from a missing key.
    EXPECT_FLOAT_EQ(Settings::getFloat("Music", -1), 1.0f);  // stored when absent
    EXPECT_EQ(s.sm->MusicText->text, "100 %");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  }
  Service s;
  AudioListener::setVolume(0.3f);
  s.load(false);
  // Without the sliders the wake stores no default for the sound key either.
  EXPECT_FALSE(Settings::hasKey("Sound"));
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
  // The listener's volume is global and outlives the service, so it is put back for the tests that
  // follow.
  AudioListener::setVolume(1.0f);
}

TEST(SoundService, QualityFromTheBenchmarkTierOnFirstStartAndInvalidLevelsChangeNothing) {
  Service s;
  // No quality is stored yet, so the wake has to take the level from this tier and store it.
  Settings::setInt("BenchmarkTier", 1);
  s.load();
  EXPECT_EQ(Settings::getInt("Quality", -1), 1);
  EXPECT_EQ(Settings::getInt("BenchmarkTier", -1), 1);
  EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
  const bool marks[] = {s.sm->lowSelect->activeSelf(),    s.sm->mediumSelect->activeSelf(),
                        s.sm->highSelect->activeSelf(),   s.sm->lowDeselect->activeSelf(),
                        s.sm->mediumDeselect->activeSelf(), s.sm->highDeselect->activeSelf()};
  // The order is low, medium, high, first the selected marks and then the deselected ones. Level 1
  // is medium, so its selected mark is on and its deselected mark is off, with the other two the
  // opposite way round.
  const bool expected[] = {false, true, false, true, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(marks[i], expected[i]) << "mark " << i;

  // Both values lie just outside the valid levels 0 to 2. They must leave the stored keys, the
  // engine's level and the marks as they were.
  for (int bad : {3, -1}) {
    LogCapture log;
    s.sm->SetQuality(bad);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Invalid quality level: " + std::to_string(bad)));
    EXPECT_EQ(Settings::getInt("Quality"), 1);
    EXPECT_EQ(Settings::getInt("BenchmarkTier"), 1);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 1);
    EXPECT_TRUE(s.sm->mediumSelect->activeSelf());
    EXPECT_FALSE(s.sm->lowSelect->activeSelf());
  }
  s.sm->SetQuality(2);
  EXPECT_TRUE(s.sm->highSelect->activeSelf());
  EXPECT_FALSE(s.sm->highDeselect->activeSelf());
  // A valid choice also overwrites the benchmark tier, so the two keys stay equal.
  EXPECT_EQ(Settings::getInt("BenchmarkTier"), 2);
  // The engine's quality level is global too, so it goes back to 0 for later tests.
  QualitySettings::setQualityLevel(0);
}

TEST(SoundService, ControlTypeMarksAndLogs) {
  struct Case {
    int index;
    bool touch, steering;
    const char* log;
  } cases[] = {{1, false, true, "Steering Wheel Control"}, {0, true, false, "Touch Screen Control"}, {5, true, false, nullptr}};
  Service s;
  s.load();
  for (const auto& c : cases) {
    LogCapture log;
    s.sm->SetMobileController(c.index);
    EXPECT_EQ(s.sm->touchCheck->activeSelf(), c.touch) << c.index;
    EXPECT_EQ(s.sm->steeringCheck->activeSelf(), c.steering) << c.index;
    EXPECT_EQ(log.contains("Control"), c.log != nullptr) << c.index;
    EXPECT_EQ(Settings::getInt("ControlType", -1), c.index);
  }
}

TEST(SoundService, StuntMapStartsTheFirstThemesMusicOnWake) {
  Service s;
  // The scene decides this: under the default scene of load() no track plays until one is asked
  // for.
  s.load(true, "Stunt Map", 6);
  EXPECT_EQ(s.music().clip(), s.sm->theme1BgMusic);
  EXPECT_TRUE(s.music().isPlaying());
  EXPECT_TRUE(s.music().loop());
}

TEST(SoundService, ALaterServiceTakesOverAndTheOlderOneGoes) {
  RaceKit kit;
  SoundManager *first = nullptr, *second = nullptr;
  kit.world.load([&] {
    first = &racetest::addSoundService(content::node("SoundA"));
    second = &racetest::addSoundService(content::node("SoundB"));
  });
  // Taken before the step, because the older service is destroyed during it. After that the raw
  // pointer first is dangling, and only the Ref may be asked.
  Ref<SoundManager> older(first);
  kit.world.step();
  EXPECT_EQ(SoundManager::Instance.get(), second);
  EXPECT_FALSE(older);
}
