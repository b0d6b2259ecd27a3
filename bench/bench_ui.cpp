// Per-frame cost of the UI on a level-select sized screen: drawing its quads, hit testing a press,
// and baking a glyph atlas for a new font size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/TestWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;

namespace {

// Forty level buttons with labels in a grid over a background panel, plus a title.
struct LevelScreen {
  TestWorld world;
  UISystem* ui = nullptr;
  explicit LevelScreen(int sceneryObjects = 0) {
    Screen::setSize(1920, 1080);
    ui = &world.engine().addModule(std::make_unique<UISystem>());
    world.load([sceneryObjects] {
      // A level's scenery: objects the UI walk has to pass over to find its canvases.
      for (int i = 0; i < sceneryObjects / 4; ++i) {
        GameObject& prop = createObject("Prop");
        for (int k = 0; k < 3; ++k) createObject("Part", &prop.transform());
      }
      GameObject& root = createObject("Canvas");
      root.addComponent<UIRect>();
      root.addComponent<Canvas>();
      GameObject& panel = createObject("Panel", &root.transform());
      panel.addComponent<UIRect>()->stretch();
      panel.addComponent<Image>();
      GameObject& title = createObject("Title", &panel.transform());
      title.addComponent<UIRect>()->place({0.5f, 1.0f}, {0, -20}, {1200, 120});
      Text* t = title.addComponent<Text>();
      t->text = "THE DESERT DUNES";
      t->fontSize = 90;
      t->alignment = TextAnchor::MiddleCenter;
      GameObject& grid = createObject("Grid", &panel.transform());
      grid.addComponent<UIRect>()->place({0.5f, 0.5f}, {0, -60}, {1700, 800});
      auto* g = grid.addComponent<GridLayoutGroup>();
      g->cellSize = {200, 180};
      g->spacing = {20, 20};
      for (int i = 0; i < 40; ++i) {
        GameObject& b = createObject("Level" + std::to_string(i + 1), &grid.transform());
        b.addComponent<UIRect>();
        b.addComponent<Image>();
        b.addComponent<Button>();
        GameObject& label = createObject("Text", &b.transform());
        label.addComponent<UIRect>()->stretch();
        Text* l = label.addComponent<Text>();
        l->text = i < 12 ? std::to_string(i + 1) : "LOCKED";
        l->fontSize = i < 12 ? 150 : 70;
        l->alignment = TextAnchor::MiddleCenter;
      }
    });
    world.step();
  }
};

void BM_DrawLevelScreen(benchmark::State& state) {
  LevelScreen s(static_cast<int>(state.range(0)));
  std::vector<OverlayQuad> out;
  for (auto _ : state) {
    out.clear();
    s.ui->draw(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["quads"] = static_cast<double>(out.size());
}
BENCHMARK(BM_DrawLevelScreen)->Arg(0)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_PressAndReleaseOnLevelScreen(benchmark::State& state) {
  LevelScreen s;
  for (auto _ : state) {
    s.ui->pointer({900, 600}, true);
    s.ui->pointer({900, 600}, false);
  }
}
BENCHMARK(BM_PressAndReleaseOnLevelScreen)->Unit(benchmark::kMicrosecond);

void BM_FrameWithLevelScreen(benchmark::State& state) {
  LevelScreen s(static_cast<int>(state.range(0)));
  for (auto _ : state) s.world.step();
}
BENCHMARK(BM_FrameWithLevelScreen)->Arg(0)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The outline atlas (its glyphs padded apart, with distances) is baked once per size that outlined
// text uses, when it is first drawn.
void BM_BakeGlyphAtlas(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const bool outlined = state.range(1) != 0;
  for (auto _ : state) {
    Font f = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    benchmark::DoNotOptimize(f.atlas(size, outlined));
  }
}
BENCHMARK(BM_BakeGlyphAtlas)->ArgNames({"size", "outlined"})->ArgsProduct({{24, 100}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
