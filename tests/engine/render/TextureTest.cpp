/*
 * Checks mostly the copy of the pixels that a texture holds in memory, with no graphics context. A
 * write is converted to the texture's format and a read converts it back, so the expected values
 * are what survives that round trip. Bad sizes, coordinates, image bytes and makers must not throw
 * to the caller: they leave a usable fallback or null, plus a log line that LogCapture lets the
 * tests read.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

using namespace engine;

TEST(TextureData, SetAndGetPixelPerFormat) {
  struct Case {
    TextureFormat format;
    Vec4 written, read;
  };
  // Bytes are rounded, not cut off: 0.5 * 255 = 127.5 is stored as 128 and 0.25 * 255 = 63.75 as
  // 64. Channels a format lacks read back as fixed values, such as alpha 1 for RGB8 and white for
  // Alpha8.
  const Case cases[] = {
      {TextureFormat::RGBA8, {1, 0.5f, 0, 0.25f}, {1, 128 / 255.0f, 0, 64 / 255.0f}},
      {TextureFormat::RGB8, {0.2f, 0.4f, 0.6f, 0.1f}, {51 / 255.0f, 102 / 255.0f, 153 / 255.0f, 1}},
      {TextureFormat::R8, {0.5f, 1, 1, 1}, {128 / 255.0f, 0, 0, 1}},
      {TextureFormat::Alpha8, {0, 0, 0, 0.5f}, {1, 1, 1, 128 / 255.0f}},
      {TextureFormat::RGBAFloat, {3.5f, -1, 0.125f, 2}, {3.5f, -1, 0.125f, 2}},
      {TextureFormat::RGBA8, {2, -1, NAN, 1}, {1, 0, 0, 1}},  // clamped, NaN stored as 0
  };
  for (const Case& c : cases) {
    Texture t(4, 3, c.format);
    // The last pixel of a 4x3 texture, where a mistake in the row stride or the size would show.
    t.setPixel(3, 2, c.written);
    const Vec4 got = t.getPixel(3, 2);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.read[i], 1e-6f) << "format " << static_cast<int>(c.format);
    EXPECT_EQ(t.pixels().size(), 4u * 3u * bytesPerPixel(c.format));
  }
}

TEST(TextureData, OutOfRangePixelsAreLoggedAndIgnored) {
  LogCapture log;
  Texture t(2, 2);
  t.setPixel(2, 0, Vec4(1));
  t.setPixel(-1, 1, Vec4(1));
  // A read outside gives zero and is the third logged access, after the two writes.
  EXPECT_EQ(t.getPixel(0, 5), Vec4(0));
  for (auto b : t.pixels()) EXPECT_EQ(b, 0);
  EXPECT_EQ(log.count("outside 2x2"), 3);
  t.setPixels(std::vector<Vec4>(3, Vec4(1)));  // wrong count
  EXPECT_TRUE(log.contains("setPixels with 3"));
  EXPECT_EQ(t.getPixel(0, 0), Vec4(0));
}

TEST(TextureData, BadSizeFallsBackToOnePixel) {
  LogCapture log;
  Texture t(0, -3);
  EXPECT_EQ(t.width(), 1);
  EXPECT_EQ(t.height(), 1);
  EXPECT_TRUE(log.contains(LogLevel::Error, "bad width 0"));
}

TEST(TextureData, ApplyWithoutAContextKeepsTheCopyAndWaitsToUpload) {
  Texture t(8, 8, TextureFormat::RGBA8);
  std::vector<Vec4> px;
  for (int i = 0; i < 64; ++i) px.push_back({i / 63.0f, 0, 1, 1});
  t.setPixels(px);
  t.apply();
  EXPECT_TRUE(t.needsUpload());
  EXPECT_EQ(t.glName(), 0u);
  EXPECT_NEAR(t.getPixel(7, 7).r, 1.0f, 1e-6f);
  // Pixels run row by row, so (1, 0) is entry 1. 1/63 * 255 is about 4.05 and is stored as 4,
  // hence the tolerance of one byte step.
  EXPECT_NEAR(t.getPixel(1, 0).r, 1 / 63.0f, 1.0f / 255);
}

TEST(TextureData, FromImageRejectsGarbage) {
  LogCapture log;
  const std::uint8_t junk[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(Texture::fromImage(junk), nullptr);
  EXPECT_EQ(Texture::fromImage({}), nullptr);
  EXPECT_EQ(log.count("Texture:"), 2);
  EXPECT_EQ(Texture::white()->getPixel(0, 0), Vec4(1));
}

TEST(TextureAssets, MadeOnFirstLoadThenShared) {
  int made = 0;
  Textures::add("benchmark_texture", [&] {
    ++made;
    auto t = std::make_shared<Texture>(4, 4);
    t->setPixel(1, 1, {1, 0, 0, 1});
    return t;
  });
  EXPECT_EQ(made, 0);
  auto a = Textures::load("benchmark_texture");
  auto b = Textures::load("benchmark_texture");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(a->getPixel(1, 1), Vec4(1, 0, 0, 1));

  LogCapture log;
  EXPECT_EQ(Textures::load("missing"), nullptr);
  Textures::add("broken", []() -> std::shared_ptr<Texture> { throw std::runtime_error("no bytes"); });
  EXPECT_EQ(Textures::load("broken"), nullptr);
  EXPECT_TRUE(log.contains("nothing registered at \"missing\""));
  EXPECT_TRUE(log.contains("making \"broken\" failed: no bytes"));
  // The registry outlives this test and the first maker holds `made` by reference, so it must be
  // emptied before the scope ends.
  Textures::clear();
  EXPECT_FALSE(Textures::has("benchmark_texture"));
}

TEST(TextureData, PaintedTexturesArePaintedOnceWhenFirstReadAndNotBefore) {
  int painted = 0;
  auto t = Texture::painted(2, 2, TextureFormat::RGBA8, true, [&](Texture& self) {
    ++painted;
    self.setPixel(0, 0, {0, 1, 0, 1});  // its own writes don't paint it again
  });
  EXPECT_EQ(painted, 0);
  EXPECT_TRUE(t->mipmaps());
  EXPECT_EQ(t->getPixel(0, 0), Vec4(0, 1, 0, 1));
  t->setPixel(1, 1, {1, 0, 0, 1});
  EXPECT_EQ(t->pixels().size(), 16u);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(t->getPixel(1, 1), Vec4(1, 0, 0, 1));  // later writes stay

  // A painter that throws is logged and leaves the texture as it was made.
  LogCapture log;
  auto broken = Texture::painted(1, 1, TextureFormat::RGBA8, false, [](Texture&) { throw std::runtime_error("no ink"); });
  EXPECT_EQ(broken->getPixel(0, 0), Vec4(0));
  EXPECT_TRUE(log.contains("painting failed: no ink"));
}
