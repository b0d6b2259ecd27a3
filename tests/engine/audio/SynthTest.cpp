/*
 * Measures generated sound by its samples, without playing it. Two helpers do the measuring: one
 * estimates pitch by counting sign changes and the other finds the loudest sample in a range. The
 * tests take note names, single tones, note sequences, deferred clips and the mixing and filter
 * functions in turn. Low sample rates such as 1000 and 8000 keep times easy to turn into sample
 * indexes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A wave changes sign twice a cycle, so the count is halved and divided by the window's length to
// give cycles per second. The window must not be empty. Zero counts as positive, so silence gives
// 0.
float crossingsPerSecond(const std::vector<float>& s, int rate, float from, float to) {
  int n = 0;
  const auto a = static_cast<std::size_t>(from * rate), b = std::min(s.size(), static_cast<std::size_t>(to * rate));
  for (std::size_t i = a + 1; i < b; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
  return static_cast<float>(n) / 2.0f / (to - from);
}

float peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
  float p = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

TEST(Synth, NoteNamesGiveEqualTemperedPitches) {
  struct Case {
    const char* note;
    float hz;
  };
  // Sharp and flat spellings of one key agree. A name that cannot be used gives 0: an unknown
  // letter, no octave, octave 10, trailing text or a bare dash.
  const Case cases[] = {{"A4", 440.0f},   {"C4", 261.626f}, {"A#3", 233.082f}, {"Bb3", 233.082f},
                        {"E2", 82.407f},  {"C8", 4186.01f}, {"H4", 0.0f},      {"C", 0.0f},
                        {"C10", 0.0f},    {"A4x", 0.0f},    {"-", 0.0f}};
  for (const Case& c : cases) EXPECT_NEAR(Synth::noteFrequency(c.note), c.hz, 0.01f) << c.note;
}

TEST(Synth, TonesHaveTheirPitchSweepAndEnvelope) {
  Synth s(8000);
  const int rate = s.sampleRate();
  for (Synth::Wave wave : {Synth::Wave::Sine, Synth::Wave::Square, Synth::Wave::Saw, Synth::Wave::Triangle}) {
    Synth::Tone t;
    t.wave = wave;
    t.frequency = 300;
    t.seconds = 0.5f;
    t.volume = 0.4f;
    const auto v = s.tone(t);
    ASSERT_EQ(v.size(), 4000u);
    EXPECT_NEAR(crossingsPerSecond(v, rate, 0.05f, 0.45f), 300.0f, 8.0f) << static_cast<int>(wave);
    EXPECT_LE(peak(v, 0, v.size()), 0.4f + 1e-6f);
    // Samples 1000 to 3000 are the middle half of the tone, away from the opening and closing of
    // the envelope.
    EXPECT_NEAR(peak(v, 1000, 3000), 0.4f, 0.05f);
    // The envelope opens from and closes to silence, so clips do not click.
    EXPECT_LT(std::abs(v.front()), 0.01f);
    EXPECT_LT(std::abs(v.back()), 0.01f);
  }
  Synth::Tone sweep;
  sweep.frequency = 200;
  sweep.endFrequency = 800;
  sweep.seconds = 1.0f;
  const auto v = s.tone(sweep);
  // A sweep rising by equal ratios from 200 to 800 Hz averages about 214 Hz over its first tenth
  // and 747 Hz over its last. One crossing more or less in 0.1 s shifts the result by 5 Hz.
  EXPECT_NEAR(crossingsPerSecond(v, rate, 0.0f, 0.1f), 215.0f, 20.0f);
  EXPECT_NEAR(crossingsPerSecond(v, rate, 0.9f, 1.0f), 750.0f, 50.0f);

  Synth::Tone bad;
  bad.seconds = NAN;
  EXPECT_TRUE(s.tone(bad).empty());
}

TEST(Synth, SequencesKeepTimeAndRest) {
  Synth s(8000);
  LogCapture log;
  Synth::Tone organ;
  organ.volume = 0.5f;
  // 120 bpm: half a second a beat; the bad note rests for its beat.
  const auto v = s.sequence("C4:1 -:1 Q9 E4:0.5 G4:0.5", 120.0f, organ);
  // The beats are 1 + 1 + 1 + 0.5 + 0.5 = 4, at 4000 samples each; Q9 has no length and counts as
  // one beat.
  ASSERT_EQ(v.size(), 16000u);
  EXPECT_GT(peak(v, 0, 4000), 0.4f);
  // Samples 4000 to 12000 hold the rest and the bad note and must be exactly zero, so C4 may not
  // ring past its beat.
  EXPECT_EQ(peak(v, 4000, 12000), 0.0f);
  // E4 starts at 1.5 s and G4 at 1.75 s; both windows stay 0.02 s or more inside their note.
  EXPECT_NEAR(crossingsPerSecond(v, 8000, 1.52f, 1.72f), 329.6f, 15.0f);
  EXPECT_NEAR(crossingsPerSecond(v, 8000, 1.77f, 1.97f), 392.0f, 15.0f);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Q9"));
  EXPECT_TRUE(s.sequence("C4", 0.0f, organ).empty());
  EXPECT_EQ(s.sequenceSamples("C4:1 -:1 Q9 E4:0.5 G4:0.5", 120.0f), v.size());
}

// Long music is made only when first read; its length is known before, and what is made is held to it.
TEST(AudioClipDeferred, KnowsItsLengthAndMakesItsSamplesOnceWhenRead) {
  int made = 0;
  const struct {
    std::size_t made;
  } cases[] = {{4000}, {3000}, {5000}};  // as promised, short, long
  for (const auto& c : cases) {
    made = 0;
    LogCapture log;
    auto clip = AudioClip::deferred("Song", 4000, 8000, 1, [&, n = c.made] {
      ++made;
      return std::vector<float>(n, 2.0f);  // too loud: clipped like any clip
    });
    EXPECT_EQ(clip->frames(), 4000u);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // Asking for frames and length must not have run the maker; the first call to samples does,
    // and later calls reuse the result.
    EXPECT_EQ(made, 0);
    ASSERT_EQ(clip->samples().size(), 4000u);
    EXPECT_EQ(clip->samples().front(), 1.0f);
    // The promised 4000 frames win: 3000 made samples are padded with zeros at the end, 5000 are
    // cut.
    EXPECT_EQ(clip->samples().back(), c.made >= 4000 ? 1.0f : 0.0f);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log.contains(LogLevel::Warning, "cut or padded"), c.made != 4000);
  }
}

TEST(Synth, MixingNoiseAndLoopLengths) {
  Synth s(1000);
  std::vector<float> a(100, 0.25f);
  // 0.08 s at 1000 Hz is sample 80. The added part is 0.5 * 0.5 = 0.25, giving 0.5 where the two
  // overlap, and the buffer grows to 80 + 50 = 130.
  s.mix(a, std::vector<float>(50, 0.5f), 0.08f, 0.5f);
  ASSERT_EQ(a.size(), 130u);
  EXPECT_FLOAT_EQ(a[79], 0.25f);
  EXPECT_FLOAT_EQ(a[80], 0.5f);
  EXPECT_FLOAT_EQ(a[120], 0.25f);
  Synth::normalize(a, 1.0f);
  EXPECT_FLOAT_EQ(a[80], 1.0f);

  // Noise is the same every run for the same seed, and low-passing calms it.
  Synth::Tone hiss;
  hiss.wave = Synth::Wave::Noise;
  hiss.seconds = 0.5f;
  hiss.frequency = 0;
  auto n1 = Synth(1000, 7).tone(hiss), n2 = Synth(1000, 7).tone(hiss);
  ASSERT_EQ(n1.size(), 500u);
  EXPECT_EQ(n1, n2);
  // Sums the jumps between neighbouring samples, which shrink as high frequencies are removed.
  auto roughness = [](const std::vector<float>& v) {
    double d = 0;
    for (std::size_t i = 1; i < v.size(); ++i) d += std::abs(v[i] - v[i - 1]);
    return d;
  };
  auto calm = n1;
  Synth::lowPass(calm, 0.9f);
  EXPECT_LT(roughness(calm), roughness(n1) * 0.3);
  // What the low-pass takes away is what the high-pass keeps.
  auto bright = n1;
  Synth::highPass(bright, 0.9f);
  for (std::size_t i = 0; i < n1.size(); ++i) ASSERT_NEAR(bright[i] + calm[i], n1[i], 1e-5f) << i;

  // A flat-envelope tone of whole cycles loops without a seam.
  Synth::Tone hum;
  hum.frequency = 50;
  hum.seconds = Synth::loopLength(50, 0.5f);
  hum.envelope = Synth::Envelope::flat();
  const auto loop = Synth(1000).tone(hum);
  EXPECT_NEAR(loop.front(), 0.0f, 1e-6f);
  // 50 Hz at 1000 samples a second is 20 samples a cycle, so sample 5 is the crest.
  EXPECT_GT(std::abs(loop[5]), 0.4f);
  // Carrying the last slope one sample further should land on the first sample; that is what makes
  // the join inaudible.
  EXPECT_NEAR(loop.back() + (loop.back() - loop[loop.size() - 2]), loop.front(), 0.02f);

  // The length is rounded to whole cycles, 33 of them here, and is at least one cycle, as the next
  // line shows.
  EXPECT_FLOAT_EQ(Synth::loopLength(100.0f, 0.333f), 0.33f);
  EXPECT_FLOAT_EQ(Synth::loopLength(100.0f, 0.001f), 0.01f);
  auto clip = s.clip("loop", s.silence(0.5f));
  EXPECT_EQ(clip->sampleRate(), 1000);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

}  // namespace
