// Plays through OpenAL Soft's wave-file writer and reads back what was mixed. This is the only test
// that opens OpenAL, so the configuration it writes is the one the library reads.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TestWorld.h"

using namespace engine;

namespace {

struct Wave {
  int rate = 0;
  int channels = 0;
  // One value per frame, so an index divided by the rate is a time in seconds.
  std::vector<float> mono;  // channels averaged
};

// Reads n bytes, lowest first, by starting at the last one and shifting up; n may be at most 4.
std::uint32_t le(const unsigned char* p, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Walks the chunks after the 12-byte file header. The format chunk has to come before the data,
// because the sample size and channel count are needed to split the data into frames. A file that
// cannot be opened leaves the rate at 0, which the test checks first.
Wave readWave(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wave w;
  int format = 0, bits = 0;
  for (std::size_t at = 12; at + 8 <= d.size();) {
    const std::uint32_t size = le(&d[at + 4], 4);
    const unsigned char* body = &d[at + 8];
    // The stated size may exceed what the file holds, so reading stops at the real end.
    const std::size_t avail = std::min<std::size_t>(size, d.size() - at - 8);
    if (std::memcmp(&d[at], "fmt ", 4) == 0) {
      format = static_cast<int>(le(body, 2));
      w.channels = static_cast<int>(le(body + 2, 2));
      w.rate = static_cast<int>(le(body + 4, 4));
      bits = static_cast<int>(le(body + 14, 2));
      if (format == 0xFFFE) format = static_cast<int>(le(body + 24, 2));  // extensible: the sub-format
    } else if (std::memcmp(&d[at], "data", 4) == 0 && w.channels > 0) {
      const std::size_t bytes = static_cast<std::size_t>(bits / 8);
      const std::size_t frame = bytes * static_cast<std::size_t>(w.channels);
      for (std::size_t f = 0; (f + 1) * frame <= avail; ++f) {
        float sum = 0;
        for (int c = 0; c < w.channels; ++c) {
          const unsigned char* s = body + f * frame + static_cast<std::size_t>(c) * bytes;
          if (format == 3 && bits == 32) {
            float v;
            // Copied byte by byte because the sample need not be aligned for a float.
            std::memcpy(&v, s, 4);
            sum += v;
          } else if (bits == 16) {
            sum += static_cast<float>(static_cast<std::int16_t>(le(s, 2))) / 32768.0f;
          } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128, unlike the signed 16-bit ones.
            sum += (static_cast<float>(s[0]) - 128.0f) / 128.0f;
          }
        }
        w.mono.push_back(sum / static_cast<float>(w.channels));
      }
    }
    // Chunks start on even offsets, so an odd size is followed by one padding byte.
    at += 8 + size + (size & 1);
  }
  return w;
}

struct Window {
  double from, to;  // seconds since the device opened
};

// Root mean square level over the window, summed in double. Returns -1 when the window holds no
// samples, which no real level can be.
float rms(const Wave& w, Window win) {
  const auto a = static_cast<std::size_t>(std::max(0.0, win.from) * w.rate);
  const auto b = std::min(w.mono.size(), static_cast<std::size_t>(win.to * w.rate));
  if (b <= a) return -1;
  double s = 0;
  for (std::size_t i = a; i < b; ++i) s += static_cast<double>(w.mono[i]) * w.mono[i];
  return static_cast<float>(std::sqrt(s / static_cast<double>(b - a)));
}

// Counts sign changes and halves them, two to a cycle. A 0.2 s window at 440 Hz holds about 176
// changes, so one miscounted change is worth 2.5 Hz.
float frequency(const Wave& w, Window win) {
  const auto a = static_cast<std::size_t>(win.from * w.rate);
  const auto b = std::min(w.mono.size(), static_cast<std::size_t>(win.to * w.rate));
  int crossings = 0;
  for (std::size_t i = a + 1; i < b; ++i) crossings += (w.mono[i - 1] < 0) != (w.mono[i] < 0);
  return static_cast<float>(crossings) / 2.0f / static_cast<float>(win.to - win.from);
}

TEST(WaveOutput, FileHoldsSoundWhilePlayingAndSilenceWhenMuted) {
  // The process id keeps test runs at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("offroad-wave-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto wav = dir / "out.wav";
  const auto conf = dir / "alsoft.conf";
  // The temporary stream closes at the end of this statement, so the configuration is on disk
  // before the audio system opens the library.
  std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav.string() << "\n";
  ::setenv("ALSOFT_CONF", conf.c_str(), 1);
  ::setenv("ALSOFT_DRIVERS", "wave", 1);

  // Phases of wall time, each 0.4 s; the windows read skip the edges where gains ramp.
  std::vector<Window> phases;
  {
    // The world lives in this inner block so that its audio system is gone, and the output file
    // finished, before the file is read back.
    TestWorld w(1.0 / 100.0);
    auto& sys = w.engine().addModule(std::make_unique<AudioSystem>(AudioOutput::Auto));
    if (sys.silent()) GTEST_SKIP() << "OpenAL's wave writer is not available";
    // Taken right after the device opens, so that times measured from here line up with positions
    // in the file.
    const auto opened = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - opened).count(); };

    const int rate = 44100;
    // One second at 440 Hz is a whole number of cycles, so the looped clip has no jump at the
    // seam.
    std::vector<float> samples(rate);
    for (int i = 0; i < rate; ++i) samples[static_cast<std::size_t>(i)] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / rate);
    AudioSource* src = nullptr;
    w.load([&] {
      src = createObject("speaker").addComponent<AudioSource>(AudioClip::fromSamples("a440", std::move(samples), rate));
      src->setLoop(true);
    });
    // Applies a change, then steps the world in real time for 0.4 s, since the library mixes by
    // the wall clock. The recorded window leaves out 0.1 s at either end, so about 0.2 s is
    // measured.
    auto hold = [&](auto change) {
      change();
      const double start = since();
      while (since() < start + 0.4) {
        w.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      phases.push_back({start + 0.1, since() - 0.1});
    };
    // Nothing here calls play; the source starts by itself when the load goes live.
    ASSERT_TRUE(src->isPlaying());
    hold([] {});                                                   // 0: full
    hold([&] { src->setMute(true); });                             // 1: muted
    hold([&] { src->setMute(false); AudioListener::setVolume(0); });  // 2: master 0
    // The master volume returns to 1 first, so the quarter level comes from the source's volume
    // alone.
    hold([&] { AudioListener::setVolume(1); src->setVolume(0.25f); });  // 3: quarter
    hold([&] { src->setVolume(1); src->setPitch(2); });            // 4: an octave up
    hold([&] { src->stop(); });                                    // 5: stopped
  }
  const Wave out = readWave(wav);
  ASSERT_GT(out.rate, 0);
  // Six phases of 0.4 s should give about 2.4 s of sound; more than one second is required before
  // the windows are measured.
  ASSERT_GT(out.mono.size(), static_cast<std::size_t>(out.rate));
  const float full = rms(out, phases[0]);
  EXPECT_GT(full, 0.05f);
  EXPECT_LT(rms(out, phases[1]), full * 0.01f);
  EXPECT_LT(rms(out, phases[2]), full * 0.01f);
  // Levels are compared with the full phase, not with fixed numbers, so whatever scaling the mixer
  // applies to both cancels out.
  EXPECT_NEAR(rms(out, phases[3]) / full, 0.25f, 0.06f);
  EXPECT_NEAR(frequency(out, phases[0]), 440.0f, 25.0f);
  // Pitch 2 doubles the playback rate, so 440 Hz comes out as 880 Hz.
  EXPECT_NEAR(frequency(out, phases[4]), 880.0f, 50.0f);
  EXPECT_LT(rms(out, phases[5]), full * 0.01f);
  std::filesystem::remove_all(dir);
}

}  // namespace
