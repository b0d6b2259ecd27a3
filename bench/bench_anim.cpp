// Frame cost of many animators sliding and fading panels, and of many tweens.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Tintable.h"

using namespace engine;

namespace {
// Stores the colour and does nothing else with it, so a fade adds almost no cost of its own to the
// measurement.
class Tint : public Behaviour, public Tintable {
 public:
  Vec4 c{1.0f};
  Vec4 tint() const override { return c; }
  void setTint(Vec4 v) override { c = v; }
};

AnimationClip panelIn() {
  AnimationClip clip;
  clip.name = "In";
  // Looping keeps the half-second clip at work however many frames are timed; otherwise later
  // iterations would measure finished animators.
  clip.loop = true;
  VectorTrack slide;
  // The panel comes in from the left, overshoots to 40 at 0.3 s and settles at 0 by 0.5 s.
  slide.curve = Curve<Vec3>{{0.0f, Vec3(-1920, 0, 0)}, {0.3f, Vec3(40, 0, 0)}, {0.5f, Vec3(0)}};
  clip.vectors.push_back(slide);
  clip.alphas.push_back({"", Curve<float>{{0.0f, 0.0f}, {0.5f, 1.0f}}});
  clip.events.push_back({0.25f, "Shown"});
  return clip;
}

void BM_AnimatorsPlayingPanels(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TestWorld w;
  std::vector<Animator*> anims;
  w.load([&] {
    for (int i = 0; i < n; ++i) {
      auto& o = createObject("Panel");
      for (int k = 0; k < 4; ++k) createObject("Widget", &o.transform()).addComponent<Tint>();
      auto* a = o.addComponent<Animator>();
      a->addState(panelIn());
      a->event("Shown").addListener([] { benchmark::ClobberMemory(); });
      anims.push_back(a);
    }
  });
  for (auto* a : anims) a->play("In");
  // One untimed step after play(), so work done only in the first frame stays out of the result.
  w.step();
  for (auto _ : state) w.step();
  // The rate is animators stepped per second, and inverting it gives seconds per animator: with
  // 1000 animators, a frame of 500 microseconds shows as 0.5 microseconds each.
  state.counters["per_animator"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorsPlayingPanels)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TweensLooping(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TestWorld w;
  w.load([&] {
    for (int i = 0; i < n; ++i) {
      auto* t = createObject("Coin").addComponent<Tween>();
      t->property = TweenProperty::Rotation;
      t->to = Vec4(0, 360, 0, 0);
      t->loops = -1;
      t->loopType = LoopType::Yoyo;
      t->ease = Ease::InOutCubic;
    }
  });
  w.step();
  for (auto _ : state) w.step();
  // Inverted in the same way, so the counter is the time one tween takes in one frame, comparable
  // across different counts.
  state.counters["per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweensLooping)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
