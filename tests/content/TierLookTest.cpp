// The same race frame at the lowest and the highest graphics tier looks different. With
// OFFROAD_DOCS_DIR set, the two frames are written there as tier-low.png and tier-high.png.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RaceFixture.h"
#include "benchmark/FPSCounter.h"
#include "content/GameStatics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

using namespace engine;

namespace {
// Level 1, 22 s in (its intro with the monster truck show over, the race on), rendered offscreen at
// 1280x720 at `level`.
ScreenImage raceFrame(int level, const char* file) {
  content::resetGameStatics();
  RaceWorld w;
  Settings::setInt("Quality", level);
  Settings::setInt("BenchmarkTier", level);
  w.load("1 to 10 levels");
  w.world.step();
  FPSCounter::countFps = false;  // the fixed clock would read as a steady 60 fps and raise the level
  w.world.run(22.0);
  // Drawing only from here: the frame is the same simulated moment however it is drawn.
  auto rs = RenderSystem::create(RenderMode::Headless, 1280, 720);
  if (!rs) return {};
  w.world.engine().addModule(std::move(rs));
  w.world.step(2);
  EXPECT_EQ(QualitySettings::getQualityLevel(), level);
  if (const char* dir = std::getenv("OFFROAD_DOCS_DIR")) Screenshot::save(std::filesystem::path(dir) / file);
  ScreenImage img = Screenshot::readPixels();
  content::resetGameStatics();
  QualitySettings::setQualityLevel(2);
  return img;
}

// Level 1 at Low, 22 s in, with an offscreen 1280x720 renderer added to draw it as each test likes;
// null without an EGL device.
RenderSystem* raceAt22(RaceWorld& w) {
  content::resetGameStatics();
  Settings::setInt("Quality", 0);
  w.load("1 to 10 levels");
  w.world.step();
  FPSCounter::countFps = false;
  w.world.run(22.0);
  auto made = RenderSystem::create(RenderMode::Headless, 1280, 720);
  return made ? &w.world.engine().addModule(std::move(made)) : nullptr;
}

// Pixels whose colour (summed over red, green and blue) moved by more than `by`.
int changedPixels(const ScreenImage& a, const ScreenImage& b, int by) {
  int changed = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    changed += d > by;
  }
  return changed;
}
}  // namespace

TEST(TierLook, LowestAndHighestTierDrawTheSameRaceFrameVisiblyApart) {
  const ScreenImage low = raceFrame(0, "tier-low.png");
  if (low.rgba.empty()) GTEST_SKIP() << "no EGL device";
  const ScreenImage high = raceFrame(2, "tier-high.png");
  ASSERT_EQ(low.rgba.size(), high.rgba.size());
  long long diff = 0;
  int changed = 0;
  for (std::size_t i = 0; i < low.rgba.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(low.rgba[i + c]) - int(high.rgba[i + c]));
    diff += d;
    changed += d > 24;
  }
  const int pixels = low.width * low.height;
  // Shadows, surface detail and the render scale change much of the picture, not a few pixels.
  EXPECT_GT(changed, pixels / 12) << "mean difference " << diff / pixels;
}

// The race frame drawn with meshes' coarser levels and without: every quality level still draws
// every thing it drew (its instances), with no more triangles, and the picture stays the same. With
// OFFROAD_SHOTS_DIR set, both frames of each level are written there (lods-off-N.png, lods-on-N.png).
TEST(TierLook, CoarserLevelsDrawEveryThingOfTheRaceFrameAndLookTheSame) {
  RaceWorld w;
  RenderSystem* made = raceAt22(w);
  if (!made) GTEST_SKIP() << "no EGL device";
  RenderSystem& rs = *made;
  const char* dir = std::getenv("OFFROAD_SHOTS_DIR");
  auto draw = [&](int level, bool lods) {
    QualitySettings::setQualityLevel(level);
    rs.sceneRenderer()->setLevelsOfDetail(lods);
    rs.renderFrame();
    if (dir)
      Screenshot::save(std::filesystem::path(dir) / ((lods ? "lods-on-" : "lods-off-") + std::to_string(level) + ".png"));
    return std::make_pair(rs.stats(), Screenshot::readPixels());
  };
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(QualitySettings::level(level).name);
    const auto [fullStats, full] = draw(level, false);
    const auto [lodStats, coarse] = draw(level, true);
    EXPECT_EQ(lodStats.instances, fullStats.instances);
    EXPECT_EQ(lodStats.merged, fullStats.merged);
    // Low takes its far cacti and rocks coarser; High's half-pixel error may leave them all full.
    EXPECT_LE(lodStats.triangles, fullStats.triangles);
    if (level == 0) EXPECT_LT(lodStats.triangles, fullStats.triangles);
    ASSERT_EQ(full.rgba.size(), coarse.rgba.size());
    const int changed = changedPixels(full, coarse, 48);
    // A pixel here and there along far outlines, no more.
    EXPECT_LT(changed, full.width * full.height / 500) << fullStats.triangles << " -> " << lodStats.triangles;
  }
  content::resetGameStatics();
  QualitySettings::setQualityLevel(2);
}

// The race frame with its scenery merged and drawn one copy at a time: the same picture, every copy
// drawn, and the scenery in fewer draws.
TEST(TierLook, MergedSceneryDrawsTheSameRaceFrame) {
  RaceWorld w;
  RenderSystem* made = raceAt22(w);
  if (!made) GTEST_SKIP() << "no EGL device";
  RenderSystem& rs = *made;
  auto draw = [&](int level, bool merged) {
    QualitySettings::setQualityLevel(level);
    rs.sceneRenderer()->setStaticMerging(merged);
    rs.renderFrame();
    return std::make_pair(rs.stats(), Screenshot::readPixels());
  };
  for (int level = 0; level < 3; ++level) {
    SCOPED_TRACE(QualitySettings::level(level).name);
    const auto [singleStats, single] = draw(level, false);
    const auto [mergedStats, merged] = draw(level, true);
    EXPECT_GT(mergedStats.merged, 0);
    EXPECT_EQ(mergedStats.instances + mergedStats.merged, singleStats.instances);
    EXPECT_EQ(mergedStats.triangles, singleStats.triangles);
    EXPECT_LE(mergedStats.drawCalls, singleStats.drawCalls);
    ASSERT_EQ(single.rgba.size(), merged.rgba.size());
    EXPECT_EQ(changedPixels(single, merged, 24), 0);
  }
  content::resetGameStatics();
  QualitySettings::setQualityLevel(2);
}
