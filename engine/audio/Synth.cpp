/*
 * Makes and shapes mono float sample buffers. tone() runs an oscillator sample by sample under an
 * envelope, the static helpers filter, scale and join buffers, and clip() wraps a finished one at
 * this synth's rate. sequence() reads note text through readNotes(), makes a tone per note and
 * mixes it in at its beat. The counting methods truncate as the making ones do, so sizes agree
 * without any sound being made. Noise draws on state kept in the synth, so its output depends on
 * the order of calls.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {

// A rate outside 1000 to 192000 falls back to 44100. A seed of 0 becomes 1, because xorshift
// started at zero yields zero for ever.
Synth::Synth(int sampleRate, unsigned noiseSeed)
    : rate_(sampleRate >= 1000 && sampleRate <= 192000 ? sampleRate : 44100), noiseState_(noiseSeed ? noiseSeed : 1) {}

float Synth::noise() {
  // xorshift32: cheap, and the same sounds every run.
  noiseState_ ^= noiseState_ << 13;
  noiseState_ ^= noiseState_ >> 17;
  noiseState_ ^= noiseState_ << 5;
  // Dividing the 32-bit state by 2^31 gives 0 to 2, shifted here to -1 to 1.
  return static_cast<float>(noiseState_) / 2147483648.0f - 1.0f;
}

// With attack 0.1, decay 0.2 and sustain 0.5, the level at t = 0.2 is 1 - 0.5 * 0.1 / 0.2 = 0.75.
// The release multiplies whatever level the earlier stages gave, so a tone too short to finish its
// attack still fades out.
float Synth::envelopeAt(const Envelope& e, float t, float length) const {
  float level = e.sustain;
  if (e.attack > 0 && t < e.attack) level = t / e.attack;
  else if (e.decay > 0 && t < e.attack + e.decay) level = 1.0f + (e.sustain - 1.0f) * (t - e.attack) / e.decay;
  const float untilEnd = length - t;
  if (e.release > 0 && untilEnd < e.release) level *= std::max(untilEnd, 0.0f) / e.release;
  return level;
}

std::size_t Synth::toneSamples(const Tone& t) const {
  if (!std::isfinite(t.seconds) || t.seconds <= 0) return 0;
  // Noise has no pitch; every other wave needs one.
  if (t.wave != Wave::Noise && (!std::isfinite(t.frequency) || t.frequency <= 0)) return 0;
  return static_cast<std::size_t>(t.seconds * static_cast<float>(rate_));
}

std::vector<float> Synth::tone(const Tone& t) {
  const std::size_t n = toneSamples(t);
  if (n == 0) return {};
  std::vector<float> out(n);
  const float dt = 1.0f / static_cast<float>(rate_);
  const bool sweep = std::isfinite(t.endFrequency) && t.endFrequency > 0;
  const float ratio = sweep ? t.endFrequency / t.frequency : 1.0f;
  double phase = 0;  // in cycles
  for (std::size_t i = 0; i < n; ++i) {
    const float time = static_cast<float>(i) * dt;
    // Equal times give equal pitch ratios: 200 to 800 Hz over one second passes 400 Hz at the
    // half, not 500.
    float f = sweep ? t.frequency * std::pow(ratio, time / t.seconds) : t.frequency;
    if (t.vibrato > 0) f *= 1.0f + t.vibrato * std::sin(2.0f * std::numbers::pi_v<float> * 6.0f * time);
    const float p = static_cast<float>(phase - std::floor(phase));
    float v = 0;
    switch (t.wave) {
      case Wave::Sine: v = std::sin(2.0f * std::numbers::pi_v<float> * p); break;
      case Wave::Square: v = p < t.duty ? 1.0f : -1.0f; break;
      case Wave::Saw: v = 2.0f * p - 1.0f; break;
      // Rises from -1 at p = 0 to 1 at p = 0.5, then falls back.
      case Wave::Triangle: v = 1.0f - 4.0f * std::abs(p - 0.5f); break;
      case Wave::Noise: v = noise(); break;
    }
    out[i] = v * t.volume * envelopeAt(t.envelope, time, t.seconds);
    // The phase is summed step by step rather than taken as frequency times time, which would make
    // the wave jump when a sweep or vibrato changes f.
    phase += static_cast<double>(f * dt);
  }
  return out;
}

std::vector<float> Synth::silence(float seconds) const {
  if (!std::isfinite(seconds) || seconds <= 0) return {};
  return std::vector<float>(static_cast<std::size_t>(seconds * static_cast<float>(rate_)), 0.0f);
}

std::size_t Synth::mixedSamples(std::size_t into, std::size_t add, float atSeconds) const {
  if (!std::isfinite(atSeconds) || atSeconds < 0) return into;
  // Laying 50 samples in at sample 80 of a 100-sample buffer gives 130; at sample 20 the length
  // stays 100.
  return std::max(into, static_cast<std::size_t>(atSeconds * static_cast<float>(rate_)) + add);
}

void Synth::mix(std::vector<float>& into, const std::vector<float>& add, float atSeconds, float gain) const {
  if (!std::isfinite(atSeconds) || atSeconds < 0 || !std::isfinite(gain)) return;
  const auto at = static_cast<std::size_t>(atSeconds * static_cast<float>(rate_));
  // Grows the buffer first, so that at + i is in range for each added sample.
  into.resize(mixedSamples(into.size(), add.size(), atSeconds), 0.0f);
  for (std::size_t i = 0; i < add.size(); ++i) into[at + i] += add[i] * gain;
}

void Synth::append(std::vector<float>& into, const std::vector<float>& add) { into.insert(into.end(), add.begin(), add.end()); }

void Synth::normalize(std::vector<float>& s, float peak) {
  float top = 0;
  for (float v : s) top = std::max(top, std::abs(v));
  // Silence has no peak to scale by, and an infinite one would turn the finite samples to 0; both
  // are left as they are.
  if (top <= 0 || !std::isfinite(top)) return;
  for (float& v : s) v *= peak / top;
}

void Synth::lowPass(std::vector<float>& s, float amount) {
  // Held below 1, since at exactly 1 the output would stay at its starting 0 whatever came in.
  const float a = std::clamp(amount, 0.0f, 0.999f);
  float y = 0;
  for (float& v : s) v = y = y * a + v * (1.0f - a);
}

void Synth::highPass(std::vector<float>& s, float amount) {
  std::vector<float> low = s;
  lowPass(low, amount);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] -= low[i];
}

float Synth::noteFrequency(std::string_view note) {
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2) return 0;
  // Clearing this bit turns an ASCII lower-case letter into its capital, so "a4" reads as "A4".
  const char letter = static_cast<char>(note[0] & ~0x20);
  if (letter < 'A' || letter > 'G') return 0;
  int semitone = kSemitone[letter - 'A'];
  std::size_t i = 1;
  if (note[i] == '#') ++semitone, ++i;
  else if (note[i] == 'b') --semitone, ++i;
  int octave = 0;
  auto [p, ec] = std::from_chars(note.data() + i, note.data() + note.size(), octave);
  // The octave must be one digit's worth, 0 to 9, and use up the rest of the text; "C#" alone or
  // "C4x" gives 0.
  if (ec != std::errc() || p != note.data() + note.size() || octave < 0 || octave > 9) return 0;
  // Semitones from A4: C5 is 12 + 0 - 9 = 3, about 523.25 Hz. A flat may take semitone to -1, so
  // "Cb4" lands on B3 without a special case.
  const int fromA4 = (octave - 4) * 12 + semitone - 9;
  return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

double Synth::readNotes(std::string_view notes, const std::function<void(float, double, float)>& note) {
  double at = 0;  // beats, summed in double so long loops stay on the grid
  std::size_t pos = 0;
  while (pos < notes.size()) {
    while (pos < notes.size() && notes[pos] == ' ') ++pos;
    std::size_t end = notes.find(' ', pos);
    if (end == std::string_view::npos) end = notes.size();
    const std::string_view token = notes.substr(pos, end - pos);
    pos = end;
    if (token.empty()) continue;
    const std::size_t colon = token.find(':');
    const std::string_view pitch = token.substr(0, colon);
    float beats = 1.0f;
    if (colon != std::string_view::npos) {
      const std::string_view b = token.substr(colon + 1);
      auto [p, ec] = std::from_chars(b.data(), b.data() + b.size(), beats);
      if (ec != std::errc() || p != b.data() + b.size() || !std::isfinite(beats) || beats <= 0) {
        Log::warning("Synth: bad note length in '" + std::string(token) + "'");
        // A bad length costs one beat, so the notes after it still have a defined place.
        beats = 1.0f;
      }
    }
    const float f = pitch == "-" ? 0.0f : noteFrequency(pitch);
    if (f == 0 && pitch != "-") Log::warning("Synth: unknown note '" + std::string(pitch) + "', resting");
    if (f > 0) note(f, at, beats);
    // Rests and unknown notes move the time on too, although the callback is not run for them.
    at += beats;
  }
  return at;
}

std::vector<float> Synth::sequence(std::string_view notes, float bpm, const Tone& instrument) {
  if (!std::isfinite(bpm) || bpm <= 0) {
    Log::warning("Synth: a sequence needs a positive tempo");
    return {};
  }
  const float beat = 60.0f / bpm;
  std::vector<float> out;
  const double beats = readNotes(notes, [&](float f, double at, float length) {
    Tone t = instrument;
    t.frequency = f;
    // The end of a sweep is an absolute pitch, so keeping the instrument's would bend the notes
    // towards one frequency.
    t.endFrequency = 0;
    t.seconds = length * beat;
    mix(out, tone(t), static_cast<float>(at * beat));
  });
  // Pads for rests at the end and trims any sample of rounding past the last beat. Four beats at
  // 120 bpm and 44100 Hz make 88200 samples.
  out.resize(static_cast<std::size_t>(beats * beat * rate_), 0.0f);
  return out;
}

std::size_t Synth::sequenceSamples(std::string_view notes, float bpm) const {
  if (!std::isfinite(bpm) || bpm <= 0) return 0;
  const float beat = 60.0f / bpm;
  // The same parser with a callback that does nothing, so unreadable notes are logged here as
  // well.
  return static_cast<std::size_t>(readNotes(notes, [](float, double, float) {}) * beat * rate_);
}

float Synth::loopLength(float frequency, float seconds) {
  if (!std::isfinite(frequency) || frequency <= 0 || !std::isfinite(seconds) || seconds <= 0) return seconds;
  // 100 Hz for 0.254 s is 25.4 cycles, rounded to 25, which last 0.25 s. At least one cycle is
  // kept, so a very short request can come back longer.
  const float cycles = std::max(1.0f, std::round(frequency * seconds));
  return cycles / frequency;
}

AudioClipPtr Synth::clip(std::string name, std::vector<float> samples) const {
  return AudioClip::fromSamples(std::move(name), std::move(samples), rate_);
}

}  // namespace engine
