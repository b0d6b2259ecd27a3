/*
 * Clip names become sound in two steps: route picks a path, volume and loop flag, clipFor picks
 * the clip, and the effect, coin or music player then applies its own rules. The stored settings
 * are the shared state: the slider handlers write the same volume keys that onWake reads back, and
 * a stored volume of exactly 0 keeps new clips of that kind from starting. playClip goes through
 * Instance, so it does nothing until onWake has run.
 */
#include "frontend/SoundManager.h"

#include "common/Keys.h"
#include "common/Objects.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;

Ref<SoundManager> SoundManager::Instance;

std::string volumePercentText(float value) { return std::to_string(roundToInt(value * 100.0f)) + " %"; }

void playClip(ClipName clip) {
  if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayClip(clip);
}

SoundManager::SoundManager() = default;

void SoundManager::onWake() {
  // The type is written back as well as applied, so a missing key is stored as 0, touch control,
  // from here on.
  SetMobileController(Settings::getInt(keys::ControlType, 0));
  if (!Instance) {
    Instance = Ref<SoundManager>(this);
  } else if (Instance.get() != this) {
    // One service a scene: the newer one takes over.
    engine::destroy(&Instance->gameObject());
    Instance = Ref<SoundManager>(this);
  }
  // Without both sliders the source and listener volumes stay as the scene has them, and no
  // default volumes are stored.
  if (soundSlider && musicSlider) {
    applyStoredVolume(keys::Sound, soundSource.get(), soundSlider.get(), SoundText.get());
    applyStoredVolume(keys::Music, musicSource.get(), musicSlider.get(), MusicText.get());
    AudioListener::setVolume(Settings::getFloat(keys::Music, 1.0f));
  }
  if (SceneManager::activeScene().buildIndex == 6) PlayMusic(theme1BgMusic, true, 1.0f);
  // The benchmark's tier stands in only until a quality is stored; from then on SetQuality keeps
  // the two keys equal.
  if (!Settings::hasKey(keys::Quality)) Settings::setInt(keys::Quality, Settings::getInt(keys::BenchmarkTier, 0));
  int quality = Settings::getInt(keys::Quality, 0);
  QualitySettings::setQualityLevel(quality);
  SetQuality(quality);
}

// A missing key is stored as 1.0, so later reads find a value. The slider is set without
// notifying, or its change handler would store the same value again. The slider must not be null,
// while source and text may be.
void SoundManager::applyStoredVolume(const char* key, AudioSource* source, Slider* slider, Text* text) {
  float v = 1.0f;
  if (Settings::hasKey(key))
    v = Settings::getFloat(key, 1.0f);
  else
    Settings::setFloat(key, 1.0f);
  if (source) source->setVolume(v);
  slider->setValueWithoutNotify(v);
  if (text) text->text = volumePercentText(v);
}

AudioClipPtr SoundManager::clipFor(ClipName clip) const {
  switch (clip) {
    case ClipName::ClickBtnSound: return clickBtnSound;
    case ClipName::CloseBtnSound: return closeBtnSound;
    case ClipName::StartBtnSound: return startBtnSound;
    case ClipName::CountingCoinSound: return countingCoinSound;
    case ClipName::CoinPickUpSound: return coinPickUpSound;
    case ClipName::NewTruckUnlockSound: return newtruckUnlockSound;
    case ClipName::PanelMoveSound: return panelMoveSound;
    case ClipName::LandingScreenMusic: return landingScreenMusic;
    case ClipName::Theme1BgMusic: return theme1BgMusic;
    case ClipName::Theme2BgMusic: return theme2BgMusic;
    case ClipName::Theme3BgMusic: return theme3BgMusic;
    case ClipName::DefeatMusic: return defeatMusic;
    case ClipName::VictoryMusic: return victoryMusic;
  }
  return nullptr;
}

// afterWait separates delayed calls from immediate ones: DefeatMusic loops at volume 0.5 when
// played at once, but plays once through at 1.0 after a wait. A name outside the list gets the
// default Route, whose path None plays nothing.
SoundManager::Route SoundManager::route(ClipName clip, bool afterWait) {
  switch (clip) {
    case ClipName::ClickBtnSound:
    case ClipName::CloseBtnSound:
    case ClipName::StartBtnSound:
    case ClipName::CoinPickUpSound:
    case ClipName::NewTruckUnlockSound:
    case ClipName::PanelMoveSound: return {Path::Effect, 1.0f, false};
    case ClipName::CountingCoinSound: return {Path::Coin, 0.2f, false};
    case ClipName::LandingScreenMusic: return {Path::Music, afterWait ? 0.4f : 0.3f, true};
    case ClipName::Theme1BgMusic:
    case ClipName::Theme2BgMusic:
    case ClipName::Theme3BgMusic: return {Path::Music, 1.0f, true};
    case ClipName::DefeatMusic: return afterWait ? Route{Path::Music, 1.0f, false} : Route{Path::Music, 0.5f, true};
    case ClipName::VictoryMusic: return {Path::Music, 1.0f, !afterWait};
  }
  return {};
}

void SoundManager::play(ClipName clip, const Route& r) {
  switch (r.path) {
    case Path::Effect: PlaySound(clipFor(clip), r.volume); break;
    case Path::Coin: PlayCoinSound(clipFor(clip), r.volume); break;
    case Path::Music: PlayMusic(clipFor(clip), r.loop, r.volume); break;
    case Path::None: break;
  }
}

void SoundManager::PlayClip(ClipName clip) { play(clip, route(clip, false)); }

Routine SoundManager::PlayClipWithWait(ClipName clip, float wait) {
  // The caller's object hosts the routine; this service may be gone by the time it plays.
  Ref<SoundManager> self(this);
  co_await Seconds(wait);
  if (self) self->play(clip, route(clip, true));
}

void SoundManager::PlaySound(const AudioClipPtr& clip, float volume) {
  if (Settings::getFloat(keys::Sound, 1.0f) == 0.0f || !clip || !soundSource) return;
  soundSource->setVolume(volume);
  soundSource->playOneShot(clip);
}

// Calls that come while the source is still playing are dropped, so a fast coin count does not
// restart the clip with each coin.
void SoundManager::PlayCoinSound(const AudioClipPtr& clip, float volume) {
  if (Settings::getFloat(keys::Sound, 1.0f) == 0.0f || !clip || !soundSource || soundSource->isPlaying()) return;
  soundSource->setVolume(volume);
  soundSource->setClip(clip);
  soundSource->play();
}

// Asking for the clip already set does nothing, so a repeated request does not start the music
// over. A different clip waits in FadeOut while something is playing and starts at once otherwise;
// a null clip ends the music.
void SoundManager::PlayMusic(const AudioClipPtr& clip, bool loop, float volume) {
  if (Settings::getFloat(keys::Music, 1.0f) == 0.0f || !musicSource || clip == musicSource->clip()) return;
  if (musicSource->isPlaying()) {
    startRoutine(FadeOut(1.0f, clip, loop, volume));
    return;
  }
  musicSource->setClip(clip);
  musicSource->setLoop(loop);
  musicSource->setVolume(volume);
  if (clip) musicSource->play();
}

// Each frame takes the same share of the starting level: from 0.3 with a fadeTime of 1 and frames
// of 0.02 s, a step is 0.006, so silence takes about 50 frames. A fadeTime of 0 or less does it in
// one step. The clip is taken by value because the routine outlives the call that started it, and
// the source is tested again after each wait because it may be gone by then.
Routine SoundManager::FadeOut(float fadeTime, AudioClipPtr clip, bool loop, float volume) {
  const float start = musicSource ? musicSource->volume() : 0.0f;
  while (musicSource && musicSource->volume() > 0.0f) {
    float step = fadeTime > 0.0f ? start * Time::deltaTime() / fadeTime : start;
    musicSource->setVolume(musicSource->volume() - step);
    co_await NextFrame();
  }
  if (!musicSource) co_return;
  musicSource->stop();
  musicSource->setClip(clip);
  musicSource->setLoop(loop);
  musicSource->setVolume(volume);
  if (clip) musicSource->play();
}

void SoundManager::SoundControl(float val) {
  if (soundSource) soundSource->setVolume(val);
  Settings::setFloat(keys::Sound, val);
  if (SoundText) SoundText->text = volumePercentText(val);
}

void SoundManager::MusicControl(float val) {
  if (musicSource) musicSource->setVolume(val);
  Settings::setFloat(keys::Music, val);
  if (MusicText) MusicText->text = volumePercentText(val);
  AudioListener::setVolume(val);
}

// DrivingControls reads this key when it is enabled, so a change made here reaches the race
// controls the next time they are switched on.
void SoundManager::SetMobileController(int index) {
  if (index == 1) {
    if (touchCheck) touchCheck->setActive(false);
    if (steeringCheck) steeringCheck->setActive(true);
    Log::info("Steering Wheel Control");
  } else if (index == 0) {
    if (touchCheck) touchCheck->setActive(true);
    if (steeringCheck) steeringCheck->setActive(false);
    Log::info("Touch Screen Control");
  }
  Settings::setInt(keys::ControlType, index);
}

// A level outside 0 to 2 is refused before anything is shown or stored. For level 1, mediumSelect,
// lowDeselect and highDeselect are switched on and the other three off.
void SoundManager::SetQuality(int quality) {
  if (quality < 0 || quality > 2) {
    Log::warning("Invalid quality level: " + std::to_string(quality));
    return;
  }
  setActive(lowSelect, quality == 0);
  setActive(mediumSelect, quality == 1);
  setActive(highSelect, quality == 2);
  setActive(lowDeselect, quality != 0);
  setActive(mediumDeselect, quality != 1);
  setActive(highDeselect, quality != 2);
  QualitySettings::setQualityLevel(quality);
  Settings::setInt(keys::Quality, quality);
  Settings::setInt(keys::BenchmarkTier, quality);
  Settings::save();
}

void SoundManager::OnQualitySliderChanged(Slider* slider) {
  if (!slider) return;
  // The cast drops the fraction, so a slider at 1.9 gives level 1.
  int level = static_cast<int>(slider->value());
  QualitySettings::setQualityLevel(level);
  Settings::setInt(keys::Quality, level);
  Settings::setInt(keys::BenchmarkTier, level);
  Settings::save();
}
