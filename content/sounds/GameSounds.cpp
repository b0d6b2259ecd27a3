#include "content/sounds/GameSounds.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/audio/Synth.h"

using engine::Synth;

namespace content::sounds {
namespace {

Synth::Tone tone(Synth::Wave wave, float f, float seconds, float volume, float endF = 0.0f) {
  Synth::Tone t;
  t.wave = wave;
  t.frequency = f;
  t.endFrequency = endF;
  t.seconds = seconds;
  t.volume = volume;
  return t;
}

// How a music loop's drums go, beat by beat.
enum class Groove {
  None,
  Rock,       // kick and snare by turns, a hat on every off-beat
  Shuffle,    // kick and a soft snare, hats swung late
  Sparse,     // one kick a bar under sixteenth-note bells
  FourFloor,  // a kick on every beat, claps on two and four, open hats off the beat
};

struct Song {
  const char* name;
  float bpm;
  const char* bass;
  const char* lead;
  float leadVolume;
  Synth::Wave leadWave;
  Groove drums;
  Synth::Wave bassWave = Synth::Wave::Saw;
  const char* chords = "";  // a third line under the lead: plucked arpeggios or held chords
  Synth::Wave chordWave = Synth::Wave::Triangle;
  float chordVolume = 0.12f;
};

void addDrums(Synth& s, std::vector<float>& out, float bpm, Groove groove) {
  const float beat = 60.0f / bpm;
  const int beats = static_cast<int>(static_cast<float>(out.size()) / s.sampleRate() / beat + 0.5f);
  const auto kick = s.tone(tone(Synth::Wave::Sine, 120, 0.15f, 0.6f, 40));
  const auto snare = s.tone(tone(Synth::Wave::Noise, 0, 0.12f, 0.25f));
  const auto hat = s.tone(tone(Synth::Wave::Noise, 0, 0.03f, 0.08f));
  auto open = s.tone(tone(Synth::Wave::Noise, 0, 0.09f, 0.07f));
  Synth::highPass(open, 0.5f);
  auto bell = s.tone(tone(Synth::Wave::Sine, 2637, 0.05f, 0.05f));
  for (int b = 0; b < beats; ++b) {
    const float at = static_cast<float>(b) * beat;
    switch (groove) {
      case Groove::None: break;
      case Groove::Rock:
        s.mix(out, b % 2 == 0 ? kick : snare, at);
        s.mix(out, hat, at + 0.5f * beat);
        break;
      case Groove::Shuffle:
        s.mix(out, kick, at, b % 2 == 0 ? 1.0f : 0.0f);
        if (b % 2 == 1) s.mix(out, snare, at, 0.7f);
        s.mix(out, hat, at + 0.66f * beat);
        break;
      case Groove::Sparse:
        if (b % 4 == 0) s.mix(out, kick, at, 0.8f);
        for (int q = 0; q < 4; ++q) s.mix(out, q == 0 ? bell : hat, at + 0.25f * beat * static_cast<float>(q), 0.6f);
        break;
      case Groove::FourFloor:
        s.mix(out, kick, at);
        if (b % 2 == 1) s.mix(out, snare, at, 1.2f);
        s.mix(out, open, at + 0.5f * beat);
        break;
    }
  }
  if (groove != Groove::None) out.resize(static_cast<std::size_t>(static_cast<float>(beats) * beat * s.sampleRate()));
}

// A music loop: a bass line, a lead line and perhaps a chord line over a drum groove.
std::vector<float> song(Synth& s, const Song& g) {
  auto bassTone = tone(g.bassWave, 0, 0, 0.35f);
  bassTone.envelope = {0.01f, 0.1f, 0.7f, 0.05f};
  auto leadTone = tone(g.leadWave, 0, 0, g.leadVolume);
  leadTone.envelope = {0.01f, 0.08f, 0.6f, 0.08f};
  leadTone.vibrato = 0.004f;
  std::vector<float> out = s.sequence(g.bass, g.bpm, bassTone);
  Synth::lowPass(out, 0.6f);
  s.mix(out, s.sequence(g.lead, g.bpm, leadTone), 0.0f);
  if (*g.chords) {
    auto chordTone = tone(g.chordWave, 0, 0, g.chordVolume);
    chordTone.envelope = {0.005f, 0.15f, 0.3f, 0.1f};
    s.mix(out, s.sequence(g.chords, g.bpm, chordTone), 0.0f);
  }
  addDrums(s, out, g.bpm, g.drums);
  Synth::normalize(out, 0.8f);
  return out;
}

constexpr int kRate = 44100;

// As many samples as song() makes of it: the longest line, cut to whole beats when drums play.
std::size_t songSamples(const Song& g) {
  const Synth s(kRate);
  const std::size_t lines = std::max({s.sequenceSamples(g.bass, g.bpm), s.sequenceSamples(g.lead, g.bpm),
                                      s.sequenceSamples(g.chords, g.bpm)});
  if (g.drums == Groove::None) return lines;
  const float beat = 60.0f / g.bpm;
  const int beats = static_cast<int>(static_cast<float>(lines) / kRate / beat + 0.5f);
  return static_cast<std::size_t>(static_cast<float>(beats) * beat * kRate);
}

// Music is long to make and only one piece plays at a time: each is made when first played, by a
// synthesiser of its own so it sounds the same whatever played before.
engine::AudioClipPtr music(const Song& g, unsigned seed) {
  return engine::AudioClip::deferred(g.name, songSamples(g), kRate, 1, [g, seed] {
    Synth s(kRate, seed);
    return song(s, g);
  });
}

// A tune without noise sounds the same from any synthesiser, so it too is made when first played;
// `peak` 0 leaves its loudness as played.
engine::AudioClipPtr tune(std::string name, std::string notes, float bpm, const Synth::Tone& instrument, float peak) {
  const std::size_t samples = Synth(kRate).sequenceSamples(notes, bpm);
  return engine::AudioClip::deferred(std::move(name), samples, kRate, 1, [=] {
    Synth s(kRate);
    auto v = s.sequence(notes, bpm, instrument);
    if (peak > 0) Synth::normalize(v, peak);
    return v;
  });
}

// A short sound: tones mixed at their times, each perhaps softened, then the whole softened and
// brought to a peak (0: as mixed). Its length is known without making it, so a source without a device
// never makes it; a device makes it when it first plays it, by a synthesiser of its own so it sounds
// the same whatever played before.
struct Part {
  Synth::Tone tone;
  float at = 0.0f;
  float lowPass = 0.0f;
};
struct Effect {
  std::vector<Part> parts;
  float lowPass = 0.0f;
  float peak = 0.0f;
};

engine::AudioClipPtr effect(std::string name, unsigned seed, Effect e) {
  const Synth measure(kRate);
  std::size_t samples = 0;
  for (const Part& p : e.parts) samples = measure.mixedSamples(samples, measure.toneSamples(p.tone), p.at);
  return engine::AudioClip::deferred(std::move(name), samples, kRate, 1, [seed, e = std::move(e)] {
    Synth s(kRate, seed);
    std::vector<float> out;
    for (const Part& p : e.parts) {
      auto v = s.tone(p.tone);
      if (p.lowPass > 0) Synth::lowPass(v, p.lowPass);
      s.mix(out, v, p.at);
    }
    if (e.lowPass > 0) Synth::lowPass(out, e.lowPass);
    if (e.peak > 0) Synth::normalize(out, e.peak);
    return out;
  });
}

Library make() {
  using W = Synth::Wave;
  Library l;
  l.click = effect("ClickBtnSound", 7, {{{tone(W::Square, 1300, 0.05f, 0.4f, 900)}}});
  l.close = effect("CloseBtnSound", 7, {{{tone(W::Square, 900, 0.09f, 0.4f, 420)}}});
  {
    Effect chord;
    const char* notes[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i) chord.parts.push_back({tone(W::Square, Synth::noteFrequency(notes[i]), 0.16f, 0.35f), i * 0.07f});
    l.start = effect("StartBtnSound", 7, chord);
  }
  l.countingCoin = effect("CountingCoinSound", 7, {{{tone(W::Triangle, 2100, 0.035f, 0.4f)}}});
  l.coinPickUp = effect("CoinPickUpSound", 7,
                        {{{tone(W::Square, Synth::noteFrequency("B5"), 0.07f, 0.35f)},
                          {tone(W::Square, Synth::noteFrequency("E6"), 0.22f, 0.35f), 0.07f}}});
  {
    auto t = tone(W::Saw, 0, 0, 0.35f);
    t.envelope = {0.01f, 0.05f, 0.8f, 0.1f};
    l.truckUnlock = tune("NewTruckUnlockSound", "G4:0.5 C5:0.5 E5:0.5 G5:1.5 E5:0.5 G5:2", 160, t, 0.0f);
  }
  l.panelMove = effect("PanelMoveSound", 7, {{{tone(W::Noise, 0, 0.3f, 0.35f)}}, 0.85f, 0.5f});
  l.landingMusic = music({"LandingScreenMusic", 96, "C3:2 A2:2 F2:2 G2:2 C3:2 A2:2 F2:2 G2:2",
                          "E4:1 G4:1 A4:2 F4:1 A4:1 G4:2 E4:1 G4:1 C5:2 B4:1 G4:1 D4:2", 0.22f, Synth::Wave::Triangle,
                          Groove::None},
                         11);
  // Each theme its own sound: desert rock in E minor; a folk tune in G with plucked arpeggios for
  // the forest; cold bells in D dorian over a slow pulse for the pass; a pounding phrygian riff in
  // C sharp for the lava; bright arena electro in F for the stunts.
  l.theme1Music = music({"Theme1BgMusic", 140, "E2:1 E2:1 G2:1 A2:1 E2:1 E2:1 D2:1 B1:1 E2:1 E2:1 G2:1 A2:1 C3:1 B2:1 A2:1 G2:1",
                         "B4:0.5 B4:0.5 D5:1 E5:1 -:1 G5:0.5 E5:0.5 D5:1 B4:2 B4:0.5 B4:0.5 D5:1 E5:1 -:1 A5:1 G5:1 E5:2",
                         0.2f, Synth::Wave::Square, Groove::Rock},
                        12);
  l.theme2Music = music({"Theme2BgMusic", 116, "G2:2 D3:2 C3:2 D3:2 E2:2 B2:2 C3:2 D3:2",
                         "D5:1 B4:0.5 A4:0.5 G4:1 B4:1 C5:1 E5:1 D5:2 B4:1 G4:0.5 A4:0.5 B4:1 D5:1 C5:1 A4:1 G4:2",
                         0.24f, Synth::Wave::Triangle, Groove::Shuffle, Synth::Wave::Triangle,
                         "G3:0.5 B3:0.5 D4:0.5 B3:0.5 D3:0.5 F#3:0.5 A3:0.5 F#3:0.5 C3:0.5 E3:0.5 G3:0.5 E3:0.5 "
                         "D3:0.5 F#3:0.5 A3:0.5 F#3:0.5 E3:0.5 G3:0.5 B3:0.5 G3:0.5 B2:0.5 D3:0.5 F#3:0.5 D3:0.5 "
                         "C3:0.5 E3:0.5 G3:0.5 E3:0.5 D3:0.5 F#3:0.5 A3:0.5 F#3:0.5",
                         Synth::Wave::Square, 0.08f},
                        13);
  l.theme3Music = music({"Theme3BgMusic", 100, "D2:4 C2:4 Bb1:4 C2:4",
                         "A5:1 -:0.5 D6:0.5 C6:1 A5:1 G5:2 E5:1 F5:1 D5:2 F5:0.5 G5:0.5 A5:1 C6:1 A5:1 G5:2",
                         0.16f, Synth::Wave::Sine, Groove::Sparse, Synth::Wave::Triangle,
                         "D4:4 E4:4 D4:4 E4:4", Synth::Wave::Triangle, 0.1f},
                        14);
  l.theme4Music = music({"Theme4BgMusic", 160,
                         "C#2:0.5 C#2:0.5 D2:0.5 C#2:0.5 C#2:0.5 E2:0.5 D2:0.5 C#2:0.5 "
                         "C#2:0.5 C#2:0.5 D2:0.5 C#2:0.5 G#1:0.5 A1:0.5 B1:0.5 A1:0.5 "
                         "C#2:0.5 C#2:0.5 D2:0.5 C#2:0.5 C#2:0.5 E2:0.5 D2:0.5 C#2:0.5 "
                         "C#2:0.5 C#2:0.5 D2:0.5 C#2:0.5 F2:0.5 E2:0.5 D2:0.5 C2:0.5",
                         "C#4:1 D4:1 E4:2 D4:1 C#4:1 G#3:2 C#4:1 D4:1 F4:2 E4:1 D4:1 C#4:2",
                         0.22f, Synth::Wave::Saw, Groove::FourFloor, Synth::Wave::Square},
                        15);
  l.stuntMusic = music({"StuntMapMusic", 150, "F2:1 F3:1 F2:1 F3:1 D2:1 D3:1 D2:1 D3:1 Bb1:1 Bb2:1 Bb1:1 Bb2:1 C2:1 C3:1 C2:1 C3:1",
                        "A5:0.5 C6:0.5 A5:0.5 F5:0.5 G5:1 A5:1 F5:0.5 A5:0.5 D6:1 C6:2 Bb5:0.5 A5:0.5 G5:1 F5:1 "
                        "E5:1 F5:1 G5:3",
                        0.2f, Synth::Wave::Square, Groove::FourFloor, Synth::Wave::Saw,
                        "F4:0.25 A4:0.25 C5:0.25 A4:0.25 F4:0.25 A4:0.25 C5:0.25 A4:0.25 F4:0.25 A4:0.25 C5:0.25 A4:0.25 "
                        "F4:0.25 A4:0.25 C5:0.25 A4:0.25 D4:0.25 F4:0.25 A4:0.25 F4:0.25 D4:0.25 F4:0.25 A4:0.25 F4:0.25 "
                        "D4:0.25 F4:0.25 A4:0.25 F4:0.25 D4:0.25 F4:0.25 A4:0.25 F4:0.25 Bb3:0.25 D4:0.25 F4:0.25 D4:0.25 "
                        "Bb3:0.25 D4:0.25 F4:0.25 D4:0.25 Bb3:0.25 D4:0.25 F4:0.25 D4:0.25 Bb3:0.25 D4:0.25 F4:0.25 D4:0.25 "
                        "C4:0.25 E4:0.25 G4:0.25 E4:0.25 C4:0.25 E4:0.25 G4:0.25 E4:0.25 C4:0.25 E4:0.25 G4:0.25 E4:0.25 "
                        "C4:0.25 E4:0.25 G4:0.25 E4:0.25",
                        Synth::Wave::Square, 0.07f},
                       16);
  {
    auto t = tone(Synth::Wave::Triangle, 0, 0, 0.4f);
    t.envelope = {0.02f, 0.2f, 0.6f, 0.3f};
    l.defeatMusic = tune("DefeatMusic", "G4:1 F#4:1 F4:1 E4:3 -:2", 90, t, 0.0f);
  }
  {
    auto t = tone(Synth::Wave::Square, 0, 0, 0.3f);
    t.envelope = {0.01f, 0.1f, 0.7f, 0.2f};
    l.victoryMusic = tune("VictoryMusic", "C5:0.5 C5:0.5 C5:0.5 C5:1.5 Ab4:1.5 Bb4:1.5 C5:1 Bb4:0.5 C5:3", 150, t, 0.8f);
  }
  {
    // Whole cycles of 55 Hz, so it loops without a click.
    const float len = Synth::loopLength(55.0f, 1.0f);
    l.engineLoop = effect("EngineLoop", 7, {{{tone(W::Saw, 55, len, 0.5f)}, {tone(W::Square, 110, len, 0.2f)}}, 0.7f, 0.7f});
  }
  {
    Effect firework{{{tone(W::Sine, 300, 0.6f, 0.3f, 1400)}, {tone(W::Noise, 0, 0.5f, 0.7f), 0.6f, 0.4f}}, 0.0f, 0.8f};
    for (int i = 0; i < 10; ++i) firework.parts.push_back({tone(W::Noise, 0, 0.03f, 0.3f), 0.8f + i * 0.09f});
    l.firework = effect("Firework", 17, firework);
  }
  l.crash = effect("Crash", 18, {{{tone(W::Noise, 0, 0.35f, 0.7f)}}, 0.6f});
  return l;
}
}  // namespace

const Library& library() {
  static const Library l = make();
  return l;
}

}  // namespace content::sounds
