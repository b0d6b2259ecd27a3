#pragma once
// Making the game's sounds in code: oscillators with pitch sweeps, envelopes, mixing and a small
// note sequencer for music loops. Everything works on mono float samples at one sample rate.
#include <string>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class Synth {
 public:
  enum class Wave { Sine, Square, Saw, Triangle, Noise };

  // Attack, decay and release in seconds; sustain is a level 0..1. The release ends the sound.
  struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.01f;
    // No shaping at all: what a looping clip wants, so its seam does not dip.
    static constexpr Envelope flat() { return {0.0f, 0.0f, 1.0f, 0.0f}; }
  };

  struct Tone {
    Wave wave = Wave::Sine;
    float frequency = 440.0f;  // not used by noise
    float endFrequency = 0.0f;  // >0: sweeps there (exponentially) over the tone
    float seconds = 0.2f;
    float volume = 0.5f;
    float duty = 0.5f;     // of a square wave
    float vibrato = 0.0f;  // depth as a fraction of the frequency, at 6 Hz
    Envelope envelope;
  };

  explicit Synth(int sampleRate = 44100, unsigned noiseSeed = 1);
  int sampleRate() const { return rate_; }

  std::vector<float> tone(const Tone& t);
  // How many samples tone() makes of it, without making them.
  std::size_t toneSamples(const Tone& t) const;
  // How long `into` is after mix() lays `add` samples into it at `atSeconds`.
  std::size_t mixedSamples(std::size_t into, std::size_t add, float atSeconds) const;
  std::vector<float> silence(float seconds) const;
  // `add` mixed into `into` starting at `atSeconds`, scaled by gain; `into` grows to fit.
  void mix(std::vector<float>& into, const std::vector<float>& add, float atSeconds, float gain = 1.0f) const;
  // Back to back.
  static void append(std::vector<float>& into, const std::vector<float>& add);
  // Scales so the loudest sample is `peak`.
  static void normalize(std::vector<float>& s, float peak = 0.9f);
  // A one-pole low-pass; amount 0 keeps everything, towards 1 keeps only the lows.
  static void lowPass(std::vector<float>& s, float amount);
  // Keeps what lies above the low-pass of the same amount (hiss, crackle, cheering crowds).
  static void highPass(std::vector<float>& s, float amount);

  // "A4" is 440 Hz; "C#5", "Eb3"; 0 for anything else (a rest is "-").
  static float noteFrequency(std::string_view note);
  // Notes as "C4:1 E4:0.5 -:1 G4" (pitch:beats, beats 1 when left out) played by `instrument`
  // at `bpm`; unreadable notes are logged and rest. The result lasts exactly the beats given, so a
  // looping clip keeps time.
  std::vector<float> sequence(std::string_view notes, float bpm, const Tone& instrument);
  // How many samples sequence() makes of these notes, without making them.
  std::size_t sequenceSamples(std::string_view notes, float bpm) const;
  // The nearest length to `seconds` that holds whole cycles of `frequency`, for seamless loops
  // (with a flat envelope).
  static float loopLength(float frequency, float seconds);

  AudioClipPtr clip(std::string name, std::vector<float> samples) const;

 private:
  // Calls note(frequency, startBeat, beats) for each sounding note; answers the beats in all.
  static double readNotes(std::string_view notes, const std::function<void(float, double, float)>& note);
  float noise();
  float envelopeAt(const Envelope& e, float t, float length) const;

  int rate_;
  unsigned noiseState_;
};

}  // namespace engine
