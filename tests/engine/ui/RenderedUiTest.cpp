// The UI through the real renderer (offscreen EGL): pictures and glyphs stand the right way up.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine::test {
namespace {

constexpr int kW = 320, kH = 180;

struct Frame {
  std::vector<std::uint8_t> rgba;  // rows from the bottom
  Vec4 at(int x, int y) const {    // y from the top
    const std::size_t i = (static_cast<std::size_t>(kH - 1 - y) * kW + x) * 4;
    return Vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
  }
};

TEST(RenderedUi, ImagesAndTextAreUprightAndFillsKeepTheirEnd) {
  TestWorld world;
  auto rs = RenderSystem::create(RenderMode::Headless, kW, kH);
  if (!rs) GTEST_SKIP() << "no EGL device";
  RenderSystem& render = world.engine().addModule(std::move(rs));
  world.engine().addModule(std::make_unique<UISystem>());
  Screen::setSize(kW, kH);

  // Left: a two-row picture, red above blue. Middle: the same, filled half from the bottom.
  // Right: a black "T" on white. The canvas shows 1920x1080 units at a sixth of the size.
  auto picture = std::make_shared<Texture>(1, 2);
  picture->setPixel(0, 1, {1, 0, 0, 1});  // rows count from the bottom
  picture->setPixel(0, 0, {0, 0, 1, 1});
  picture->filter = FilterMode::Point;
  Text* label = nullptr;
  world.load([&] {
    Canvas* c = makeCanvas("Canvas");
    makeImage(c, "Back", {0, 0}, {1920, 1080})->color = {0, 0, 0, 1};
    makeImage(c, "Picture", {60, 240}, {480, 600})->sprite.texture = picture;
    Image* half = makeImage(c, "Half", {720, 240}, {480, 600});
    half->sprite.texture = picture;
    half->type = Image::Type::Filled;
    half->fillMethod = Image::FillMethod::Vertical;
    half->setFillAmount(0.5f);
    makeImage(c, "Paper", {1320, 240}, {540, 600});
    label = makeRect(c, "Label", {1320, 240}, {540, 600})->gameObject().addComponent<Text>();
    label->text = "T";
    label->fontSize = 600;
    label->color = {0, 0, 0, 1};
    label->alignment = TextAnchor::MiddleCenter;
  });
  render.renderFrame();
  const Frame f{render.readPixels()};
  ASSERT_EQ(f.rgba.size(), static_cast<std::size_t>(kW * kH * 4));

  // Picture: x 10..90, y 40..140 on screen.
  EXPECT_GT(f.at(50, 60).r, 0.9f);
  EXPECT_GT(f.at(50, 120).b, 0.9f);
  // Half: only the lower half (blue) is drawn, the upper half shows the black back.
  EXPECT_GT(f.at(170, 120).b, 0.9f);
  EXPECT_LT(f.at(170, 60).r + f.at(170, 60).b, 0.1f);

  // The T's bar is at its top: the row of most ink lies in the upper part of its ink.
  int top = kH, bottom = -1, widestRow = -1, widest = 0;
  for (int y = 40; y < 140; ++y) {
    int ink = 0;
    for (int x = 220; x < 310; ++x) ink += f.at(x, y).r < 0.5f ? 1 : 0;
    if (ink > 0) top = std::min(top, y), bottom = std::max(bottom, y);
    if (ink > widest) widest = ink, widestRow = y;
  }
  ASSERT_GT(bottom, top + 20) << "no glyph drawn";
  EXPECT_LT(widestRow, top + (bottom - top) / 4);
  Screen::setSize(1280, 720);
  std::printf("renderer: %s\n", render.rendererName().c_str());
}

}  // namespace
}  // namespace engine::test
