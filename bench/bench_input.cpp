/*
 * Times two input paths: a frame of injected events followed by polled reads, and the parsing of a
 * 1000-line input script. The frame benchmark injects into the InputSystem module, steps the
 * world, and only then reads through the static Input calls. The parser benchmark builds its text
 * once outside the timed loop and needs no world.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/TestWorld.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

using namespace engine;

// One frame of input: a burst of key, mouse and touch events, then the reads a race frame makes.
static void BM_InputFrame(benchmark::State& state) {
  Log::setEcho(false);
  TestWorld w(1.0 / 60.0);
  auto& input = w.engine().addModule(std::make_unique<InputSystem>());
  int frame = 0;
  float sink = 0;
  for (auto _ : state) {
    // Even frames press and odd frames release, with W the opposite way round, so each frame
    // carries real changes and touch 1 always begins before it ends.
    const bool down = frame % 2 == 0;
    input.injectKey(Key::RightArrow, down);
    input.injectKey(Key::W, !down);
    input.injectMouseButton(0, down);
    for (int i = 0; i < 8; ++i) input.injectMouseMove({static_cast<float>(i + frame % 100), 10.0f});
    input.injectTouch(1, down ? TouchPhase::Began : TouchPhase::Ended, {5, 5});
    w.step();
    sink += Input::getAxis("Horizontal") + Input::getAxis("Vertical") + Input::getAxisRaw("Jump");
    for (int i = 0; i < Input::touchCount(); ++i) sink += Input::getTouch(i).position.x;
    ++frame;
  }
  // Using the sum keeps the compiler from dropping the reads.
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_InputFrame);

static void BM_ScriptParse(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 1000; ++i)
    text += std::to_string(i * 0.1) + (i % 3 == 0 ? " tap PauseBtn\n" : i % 3 == 1 ? " swipe 800 500 600 500 0.2\n" : " key press M\n");
  for (auto _ : state) {
    auto s = InputScript::parse(text);
    benchmark::DoNotOptimize(s.commands.data());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ScriptParse);

BENCHMARK_MAIN();
