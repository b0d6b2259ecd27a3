#include <benchmark/benchmark.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"

using namespace engine;

// Start-up cost of one generated music loop: 32 bars of 4 beats at 120 bpm (64 s) at 44.1 kHz.
static void BM_SynthMusicLoop(benchmark::State& state) {
  Synth s(44100);
  Synth::Tone lead;
  lead.wave = Synth::Wave::Square;
  lead.volume = 0.3f;
  std::string notes;
  for (int i = 0; i < 32; ++i) notes += "C4:0.5 E4:0.5 G4:1 A4:0.5 G4:0.5 E4:1 ";
  for (auto _ : state) {
    auto v = s.sequence(notes, 120.0f, lead);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetLabel("64 s of music per iteration");
}
BENCHMARK(BM_SynthMusicLoop)->Unit(benchmark::kMillisecond);

// One frame of the audio module with N sources, each a looping main clip and a one-shot now and then.
static void BM_SourcesFrame(benchmark::State& state) {
  Log::setEcho(false);
  TestWorld w(1.0 / 60.0);
  w.engine().addModule(std::make_unique<AudioSystem>(AudioOutput::Silent));
  Synth synth(22050);
  auto loop = synth.clip("loop", synth.tone({}));
  auto shot = synth.clip("shot", synth.tone({}));
  std::vector<AudioSource*> sources;
  w.load([&] {
    for (int i = 0; i < state.range(0); ++i) {
      auto* s = createObject("s").addComponent<AudioSource>(loop);
      s->setLoop(true);
      sources.push_back(s);
    }
  });
  int frame = 0;
  for (auto _ : state) {
    for (std::size_t i = static_cast<std::size_t>(frame % 10); i < sources.size(); i += 10) sources[i]->playOneShot(shot);
    for (auto* s : sources) s->setPitch(1.0f + 0.001f * static_cast<float>(frame % 100));
    w.step();
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SourcesFrame)->Arg(16)->Arg(256);

BENCHMARK_MAIN();
