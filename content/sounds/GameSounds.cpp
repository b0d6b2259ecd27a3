#include "content/sounds/GameSounds.h"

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

// A music loop: a bass line and a lead line over a drum pattern, all in `bars` of 4 beats.
std::vector<float> song(Synth& s, float bpm, const std::string& bass, const std::string& lead, float leadVolume,
                        Synth::Wave leadWave, bool drums) {
  auto bassTone = tone(Synth::Wave::Saw, 0, 0, 0.35f);
  bassTone.envelope = {0.01f, 0.1f, 0.7f, 0.05f};
  auto leadTone = tone(leadWave, 0, 0, leadVolume);
  leadTone.envelope = {0.01f, 0.08f, 0.6f, 0.08f};
  leadTone.vibrato = 0.004f;
  std::vector<float> out = s.sequence(bass, bpm, bassTone);
  Synth::lowPass(out, 0.6f);
  s.mix(out, s.sequence(lead, bpm, leadTone), 0.0f);
  if (drums) {
    const float beat = 60.0f / bpm;
    const int beats = static_cast<int>(static_cast<float>(out.size()) / s.sampleRate() / beat + 0.5f);
    auto kick = s.tone(tone(Synth::Wave::Sine, 120, 0.15f, 0.6f, 40));
    auto snare = s.tone(tone(Synth::Wave::Noise, 0, 0.12f, 0.25f));
    auto hat = s.tone(tone(Synth::Wave::Noise, 0, 0.03f, 0.08f));
    for (int b = 0; b < beats; ++b) {
      s.mix(out, b % 2 == 0 ? kick : snare, b * beat);
      s.mix(out, hat, (b + 0.5f) * beat);
    }
    out.resize(static_cast<std::size_t>(beats * beat * s.sampleRate()));
  }
  Synth::normalize(out, 0.8f);
  return out;
}

Library make() {
  Synth s(44100, 7);
  Library l;
  l.click = s.clip("ClickBtnSound", s.tone(tone(Synth::Wave::Square, 1300, 0.05f, 0.4f, 900)));
  l.close = s.clip("CloseBtnSound", s.tone(tone(Synth::Wave::Square, 900, 0.09f, 0.4f, 420)));
  {
    std::vector<float> v;
    const char* notes[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i)
      s.mix(v, s.tone(tone(Synth::Wave::Square, Synth::noteFrequency(notes[i]), 0.16f, 0.35f)), i * 0.07f);
    l.start = s.clip("StartBtnSound", v);
  }
  l.countingCoin = s.clip("CountingCoinSound", s.tone(tone(Synth::Wave::Triangle, 2100, 0.035f, 0.4f)));
  {
    std::vector<float> v = s.tone(tone(Synth::Wave::Square, Synth::noteFrequency("B5"), 0.07f, 0.35f));
    Synth::append(v, s.tone(tone(Synth::Wave::Square, Synth::noteFrequency("E6"), 0.22f, 0.35f)));
    l.coinPickUp = s.clip("CoinPickUpSound", v);
  }
  {
    auto t = tone(Synth::Wave::Saw, 0, 0, 0.35f);
    t.envelope = {0.01f, 0.05f, 0.8f, 0.1f};
    auto v = s.sequence("G4:0.5 C5:0.5 E5:0.5 G5:1.5 E5:0.5 G5:2", 160, t);
    l.truckUnlock = s.clip("NewTruckUnlockSound", v);
  }
  {
    auto v = s.tone(tone(Synth::Wave::Noise, 0, 0.3f, 0.35f));
    Synth::lowPass(v, 0.85f);
    Synth::normalize(v, 0.5f);
    l.panelMove = s.clip("PanelMoveSound", v);
  }
  l.landingMusic = s.clip("LandingScreenMusic",
                          song(s, 96, "C3:2 A2:2 F2:2 G2:2 C3:2 A2:2 F2:2 G2:2",
                               "E4:1 G4:1 A4:2 F4:1 A4:1 G4:2 E4:1 G4:1 C5:2 B4:1 G4:1 D4:2", 0.22f,
                               Synth::Wave::Triangle, false));
  l.theme1Music = s.clip("Theme1BgMusic",
                         song(s, 140, "E2:1 E2:1 G2:1 A2:1 E2:1 E2:1 D2:1 B1:1 E2:1 E2:1 G2:1 A2:1 C3:1 B2:1 A2:1 G2:1",
                              "B4:0.5 B4:0.5 D5:1 E5:1 -:1 G5:0.5 E5:0.5 D5:1 B4:2 B4:0.5 B4:0.5 D5:1 E5:1 -:1 A5:1 G5:1 E5:2",
                              0.2f, Synth::Wave::Square, true));
  l.theme2Music = s.clip("Theme2BgMusic",
                         song(s, 128, "A2:2 A2:1 C3:1 D3:2 E3:1 D3:1 A2:2 A2:1 G2:1 F2:2 E2:2",
                              "A4:1 C5:1 E5:1 D5:1 C5:2 A4:2 G4:1 A4:1 C5:1 E5:1 D5:4", 0.2f, Synth::Wave::Saw, true));
  l.theme3Music = s.clip("Theme3BgMusic",
                         song(s, 152, "D2:1 D2:1 F2:1 G2:1 D2:1 D2:1 C2:1 A1:1 D2:1 F2:1 G2:1 A2:1 Bb2:1 A2:1 G2:1 F2:1",
                              "D5:0.5 F5:0.5 G5:1 A5:2 G5:1 F5:1 D5:2 F5:1 G5:1 A5:1 C6:1 A5:4", 0.2f, Synth::Wave::Square,
                              true));
  {
    auto t = tone(Synth::Wave::Triangle, 0, 0, 0.4f);
    t.envelope = {0.02f, 0.2f, 0.6f, 0.3f};
    l.defeatMusic = s.clip("DefeatMusic", s.sequence("G4:1 F#4:1 F4:1 E4:3 -:2", 90, t));
  }
  {
    auto t = tone(Synth::Wave::Square, 0, 0, 0.3f);
    t.envelope = {0.01f, 0.1f, 0.7f, 0.2f};
    auto v = s.sequence("C5:0.5 C5:0.5 C5:0.5 C5:1.5 Ab4:1.5 Bb4:1.5 C5:1 Bb4:0.5 C5:3", 150, t);
    Synth::normalize(v, 0.8f);
    l.victoryMusic = s.clip("VictoryMusic", v);
  }
  {
    float len = Synth::loopLength(55.0f, 1.0f);
    auto v = s.tone(tone(Synth::Wave::Saw, 55, len, 0.5f));
    auto rumble = s.tone(tone(Synth::Wave::Square, 110, len, 0.2f));
    s.mix(v, rumble, 0.0f);
    Synth::lowPass(v, 0.7f);
    Synth::normalize(v, 0.7f);
    l.engineLoop = s.clip("EngineLoop", v);
  }
  {
    auto v = s.tone(tone(Synth::Wave::Sine, 300, 0.6f, 0.3f, 1400));
    auto bang = s.tone(tone(Synth::Wave::Noise, 0, 0.5f, 0.7f));
    Synth::lowPass(bang, 0.4f);
    s.mix(v, bang, 0.6f);
    for (int i = 0; i < 10; ++i) s.mix(v, s.tone(tone(Synth::Wave::Noise, 0, 0.03f, 0.3f)), 0.8f + i * 0.09f);
    Synth::normalize(v, 0.8f);
    l.firework = s.clip("Firework", v);
  }
  {
    auto v = s.tone(tone(Synth::Wave::Noise, 0, 0.35f, 0.7f));
    Synth::lowPass(v, 0.6f);
    l.crash = s.clip("Crash", v);
  }
  return l;
}
}  // namespace

const Library& library() {
  static const Library l = make();
  return l;
}

}  // namespace content::sounds
