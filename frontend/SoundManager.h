#pragma once
// The per-scene audio and settings service: effects and music by clip name, the volume sliders, the
// control type and the graphics quality.
#include "common/ClipName.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
class Slider;
class Text;
}  // namespace engine

class SoundManager : public engine::Behaviour {
 public:
  using ClipName = ::ClipName;
  static engine::Ref<SoundManager> Instance;

  SoundManager();

  engine::Ref<engine::Slider> soundSlider, musicSlider;
  engine::Ref<engine::Text> SoundText, MusicText;
  engine::Ref<engine::GameObject> touchCheck, steeringCheck;
  engine::Ref<engine::AudioSource> soundSource, musicSource;
  engine::AudioClipPtr clickBtnSound, closeBtnSound, startBtnSound, countingCoinSound, coinPickUpSound,
      newtruckUnlockSound, panelMoveSound, landingScreenMusic, theme1BgMusic, theme2BgMusic, theme3BgMusic,
      defeatMusic, victoryMusic;
  engine::Ref<engine::GameObject> lowSelect, lowDeselect, mediumSelect, mediumDeselect, highSelect, highDeselect;

  void onWake() override;

  void PlayClip(ClipName clip);
  // A routine for the caller to start on its own object.
  engine::Routine PlayClipWithWait(ClipName clip, float wait);

  void SoundControl(float val);
  void MusicControl(float val);
  void SetMobileController(int index);
  void SetQuality(int quality);
  void OnQualitySliderChanged(engine::Slider* slider);

  // The clip field that a clip name plays (null outside the list).
  engine::AudioClipPtr clipFor(ClipName clip) const;

 private:
  enum class Path { None, Effect, Coin, Music };
  struct Route {
    Path path = Path::None;
    float volume = 0.0f;
    bool loop = false;
  };
  static Route route(ClipName clip, bool afterWait);
  void play(ClipName clip, const Route& r);
  void PlaySound(const engine::AudioClipPtr& clip, float volume);
  void PlayCoinSound(const engine::AudioClipPtr& clip, float volume);
  void PlayMusic(const engine::AudioClipPtr& clip, bool loop, float volume);
  engine::Routine FadeOut(float fadeTime, engine::AudioClipPtr clip, bool loop, float volume);
  void applyStoredVolume(const char* key, engine::AudioSource* source, engine::Slider* slider, engine::Text* text);
};

// Plays a clip on the running scene's audio service, when there is one.
void playClip(ClipName clip);

// Volume text of a slider: 0.75 reads "75 %", halves go to the even number.
std::string volumePercentText(float value);
