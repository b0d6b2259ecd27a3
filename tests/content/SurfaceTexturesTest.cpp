// The generated surfaces: each one tiles without a seam, is mipmapped, and is not a flat colour.
#include <gtest/gtest.h>

#include <cmath>

#include "content/textures/SurfaceTextures.h"
#include "engine/render/Texture.h"

using namespace engine;
namespace tx = content::textures;

namespace {
float luminance(Vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Mean difference between columns a and b (and, turned, rows a and b).
float columnStep(const Texture& t, int a, int b) {
  float sum = 0.0f;
  for (int i = 0; i < t.height(); ++i) sum += std::abs(luminance(t.getPixel(a, i)) - luminance(t.getPixel(b, i)));
  for (int i = 0; i < t.width(); ++i) sum += std::abs(luminance(t.getPixel(i, a)) - luminance(t.getPixel(i, b)));
  return sum / static_cast<float>(t.width() + t.height());
}
}  // namespace

TEST(SurfaceTextures, EachTilesWithoutASeamIsMipmappedAndVaries) {
  struct Case {
    const char* name;
    std::shared_ptr<Texture> (*paint)(int);
  } cases[] = {{"sand", tx::paintSand},   {"road", tx::paintDirtRoad}, {"rock", tx::paintRock},
               {"mud", tx::paintMud},     {"wood", tx::paintWood},     {"metal", tx::paintMetal},
               {"detail", tx::paintDetail}};
  for (const Case& c : cases) {
    auto t = c.paint(64);
    ASSERT_EQ(t->width(), 64) << c.name;
    EXPECT_TRUE(t->mipmaps()) << c.name;
    EXPECT_EQ(t->wrap, WrapMode::Repeat) << c.name;
    // Across the wrap the texture changes no more than between neighbouring texels inside it.
    float inside = 0.0f;
    for (int i = 8; i < 56; i += 8) inside += columnStep(*t, i, i + 1) / 6.0f;
    EXPECT_LE(columnStep(*t, 63, 0), inside * 2.5f + 0.01f) << c.name;
    float mean = 0.0f, var = 0.0f;
    for (const Vec4& p : t->getPixels()) mean += luminance(p) / (64.0f * 64.0f);
    for (const Vec4& p : t->getPixels()) var += (luminance(p) - mean) * (luminance(p) - mean) / (64.0f * 64.0f);
    EXPECT_GT(std::sqrt(var), 0.015f) << c.name << " is a flat colour";
  }
}

TEST(SurfaceTextures, SpritesAreClearOutsideTheirShape) {
  for (auto paint : {tx::paintPuff, tx::paintCoin}) {
    auto t = paint(64);
    EXPECT_EQ(t->wrap, WrapMode::Clamp);
    EXPECT_EQ(t->getPixel(0, 0).a, 0.0f);        // a corner
    EXPECT_GT(t->getPixel(32, 32).a, 0.9f);      // the middle
  }
}
