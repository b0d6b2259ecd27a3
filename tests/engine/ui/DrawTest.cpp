#include "UiFixture.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

using DrawTest = UiTest;

TEST_F(DrawTest, FillAmountDrawsAPartialBar) {
  Image* bar = makeImage(canvas, "Bar", {100, 100}, {800, 50});
  bar->type = Image::Type::Filled;
  bar->sprite.uvMin = {0.0f, 0.0f};
  bar->sprite.uvMax = {1.0f, 1.0f};
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Vec2 min, max, uvMin, uvMax;
  } cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.25f, {100, 930}, {300, 980}, {0, 0}, {0.25f, 1}},
      {Image::FillMethod::Horizontal, 1, 0.25f, {700, 930}, {900, 980}, {0.75f, 0}, {1, 1}},
      {Image::FillMethod::Vertical, 0, 0.5f, {100, 955}, {900, 980}, {0, 0}, {1, 0.5f}},  // from the bottom
      {Image::FillMethod::Vertical, 1, 0.5f, {100, 930}, {900, 955}, {0, 0.5f}, {1, 1}},
      {Image::FillMethod::Horizontal, 0, 1.0f, {100, 930}, {900, 980}, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    bar->fillMethod = c.method;
    bar->fillOrigin = c.origin;
    bar->setFillAmount(c.amount);
    const auto q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].min.x, c.min.x, 0.01f);
    EXPECT_NEAR(q[0].min.y, c.min.y, 0.01f);
    EXPECT_NEAR(q[0].max.x, c.max.x, 0.01f);
    EXPECT_NEAR(q[0].max.y, c.max.y, 0.01f);
    EXPECT_NEAR(q[0].uvMin.x, c.uvMin.x, 1e-5f);
    EXPECT_NEAR(q[0].uvMin.y, c.uvMin.y, 1e-5f);
    EXPECT_NEAR(q[0].uvMax.x, c.uvMax.x, 1e-5f);
    EXPECT_NEAR(q[0].uvMax.y, c.uvMax.y, 1e-5f);
  }
  // Nothing at zero; out-of-range amounts clamp, and one that is not a number is ignored.
  bar->setFillAmount(-1.0f);
  EXPECT_TRUE(quads().empty());
  bar->setFillAmount(0.5f);
  bar->setFillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
  // A simple image ignores its fill.
  bar->type = Image::Type::Simple;
  EXPECT_NEAR(quads()[0].max.x, 900, 0.01f);
}

TEST_F(DrawTest, TextOfALargerFontSizeIsWiderAndScalesWithTheCanvas) {
  UIRect* r = makeRect(canvas, "Label", {0, 0}, {1900, 300});
  Text* t = r->gameObject().addComponent<Text>();
  t->text = "LOCKED";
  t->horizontalOverflow = Text::Overflow::Overflow;
  auto extent = [&] {
    float lo = 1e9f, hi = -1e9f;
    const auto q = quads();
    for (const auto& g : q) {
      lo = std::min(lo, g.min.x);
      hi = std::max(hi, g.max.x);
      EXPECT_NE(g.texture, nullptr);
    }
    EXPECT_EQ(q.size(), 6u);
    return hi - lo;
  };
  t->fontSize = 70;
  const float small = extent();
  const float smallPreferred = t->preferredWidth();
  t->fontSize = 150;
  const float large = extent();
  EXPECT_GT(small, 100.0f);
  EXPECT_NEAR(large / small, 150.0f / 70.0f, 0.15f);
  EXPECT_GT(t->preferredWidth(), smallPreferred * 2.0f);

  // The same label on a 1280x720 screen is two thirds as wide in pixels.
  Screen::setSize(1280, 720);
  EXPECT_NEAR(extent() / large, 2.0f / 3.0f, 0.03f);

  // Bold is wider than regular.
  Screen::setSize(1920, 1080);
  t->fontStyle = Font::Style::Bold;
  EXPECT_GT(extent(), large);
}

// Text over the scene: its shadow is one copy moved down and right, its outline one quad per glyph
// grown by the outline's width and read from the size's outline atlas, both behind the glyphs, the same
// at every quality level, and both fading with the text.
TEST_F(DrawTest, OutlineAndShadowDrawBehindTheGlyphsAndFadeWithTheText) {
  UIRect* r = makeRect(canvas, "Title", {100, 100}, {800, 200});
  Text* t = r->gameObject().addComponent<Text>();
  t->text = "GO";
  t->fontSize = 60;
  const auto plain = quads();
  ASSERT_EQ(plain.size(), 2u);
  t->outlineColor = {0, 0, 0, 1};
  t->outlineWidth = 4.0f;
  t->shadowColor = {0, 0, 0, 0.5f};
  t->shadowOffset = {6.0f, 8.0f};
  const FontAtlas* outlined = Font::get(Font::Style::Normal).atlas(60, true);
  ASSERT_NE(outlined, nullptr);
  for (int level = 0; level < QualitySettings::levelCount(); ++level) {
    SCOPED_TRACE(level);
    QualitySettings::setQualityLevel(level);
    const auto q = quads();
    ASSERT_EQ(q.size(), 2u * 3);
    for (const OverlayQuad& x : q) EXPECT_EQ(x.texture, outlined->texture());
    // The shadow first, then the outline, the glyphs last and unmoved on top.
    EXPECT_NEAR(q[0].min.x - plain[0].min.x, 6.0f, 0.01f);
    EXPECT_NEAR(q[0].min.y - plain[0].min.y, 8.0f, 0.01f);
    EXPECT_FLOAT_EQ(q[0].color.a, 0.5f);
    EXPECT_EQ(q[0].outlineSlope, 0.0f);
    for (std::size_t i = 2; i < 4; ++i) {
      EXPECT_EQ(q[i].color, Vec4(0, 0, 0, 1));
      EXPECT_FLOAT_EQ(q[i].outlineSlope, outlined->outlineRange());
      // Coverage ends half a pixel past 4 pixels from the glyph's edge ...
      EXPECT_NEAR((1.0f - q[i].outlineFrom) * q[i].outlineSlope, 4.5f, 1e-4f);
      // ... and the quad holds all of it.
      const Vec2 grow = plain[i - 2].min - q[i].min;
      EXPECT_GE(std::min(grow.x, grow.y), 5.0f);
      EXPECT_LE(std::max(grow.x, grow.y), 6.0f);
      EXPECT_NEAR(q[i].max.x - plain[i - 2].max.x, grow.x, 0.01f);
    }
    EXPECT_EQ(q[4].min, plain[0].min);
    EXPECT_EQ(q[5].max, plain[1].max);
    EXPECT_EQ(q[5].color, t->color);
    EXPECT_EQ(q[5].outlineSlope, 0.0f);
  }
  QualitySettings::setQualityLevel(2);
  // Faded text takes its effects with it; a width that is not a number draws no outline and the
  // glyphs come from the plain atlas again.
  t->color.a = 0.5f;
  EXPECT_FLOAT_EQ(quads()[2].color.a, 0.5f);
  t->outlineWidth = std::nanf("");
  const auto none = quads();
  ASSERT_EQ(none.size(), 2u * 2);
  EXPECT_EQ(none[2].texture, plain[0].texture);

  // A title larger than the outline atlases keeps its glyphs crisp from its own size's atlas and takes
  // its outline from the largest outline atlas, magnified, with an edge still one pixel wide.
  t->color.a = 1.0f;
  t->outlineWidth = 4.0f;
  t->fontSize = 2 * Font::maxOutlineAtlasSize;
  const auto big = quads();
  const FontAtlas* shared = Font::get(Font::Style::Normal).atlas(Font::maxOutlineAtlasSize, true);
  ASSERT_EQ(big.size(), 2u * 3);
  EXPECT_EQ(big[2].texture, shared->texture());
  EXPECT_EQ(big[4].texture, Font::get(Font::Style::Normal).atlas(2 * Font::maxOutlineAtlasSize)->texture());
  EXPECT_FLOAT_EQ(big[2].outlineSlope, 2.0f * shared->outlineRange());
  EXPECT_NEAR((1.0f - big[2].outlineFrom) * shared->outlineRange(), 2.25f, 1e-4f);  // 4 px is 2 atlas px
  EXPECT_LT(glm::distance((big[2].min + big[2].max) * 0.5f, (big[4].min + big[4].max) * 0.5f), 1.5f);
}

// The outline atlas keeps the plain atlas's glyphs and, in red, how far each pixel lies from the ink:
// 1 on it, falling by one range-th a pixel away from a straight edge and above a flat top.
TEST(OutlineAtlas, CarriesTheDistanceFromEachGlyphsEdge) {
  Font& font = Font::get(Font::Style::Normal);
  const FontAtlas* plain = font.atlas(60);
  const FontAtlas* a = font.atlas(60, true);
  ASSERT_TRUE(plain && a);
  EXPECT_EQ(plain->outlineRange(), 0.0f);
  ASSERT_GE(a->outlineRange(), 6.0f);
  const Glyph& g = a->glyph(U'I');
  EXPECT_EQ(g.size, plain->glyph(U'I').size);
  EXPECT_EQ(g.offset, plain->glyph(U'I').offset);
  const Texture& tex = *a->texture();
  const auto w = static_cast<float>(tex.width()), h = static_cast<float>(tex.height());
  // The stem's pixels, rows counted up the texture.
  const int x0 = static_cast<int>(std::lround(g.uvMin.x * w)), x1 = static_cast<int>(std::lround(g.uvMax.x * w));
  const int y0 = static_cast<int>(std::lround(g.uvMin.y * h)), y1 = static_cast<int>(std::lround(g.uvMax.y * h));
  const int midY = (y0 + y1) / 2, midX = (x0 + x1) / 2;
  // Where the left edge and the top cross half coverage.
  auto crossing = [&](auto coverage, int from, int step) {
    for (int k = from;; k += step) {
      const float c0 = coverage(k), c1 = coverage(k + step);
      if (c1 >= 0.5f) return static_cast<float>(k) + static_cast<float>(step) * (0.5f - c0) / (c1 - c0);
    }
  };
  const float left = crossing([&](int x) { return tex.getPixel(x, midY).a; }, x0 - 3, 1);
  const float top = crossing([&](int y) { return tex.getPixel(midX, y).a; }, y1 + 3, -1);
  const float range = a->outlineRange();
  for (int k = 1; k < static_cast<int>(range) - 1; ++k) {
    SCOPED_TRACE(k);
    const int x = static_cast<int>(std::floor(left)) - k;
    EXPECT_NEAR(tex.getPixel(x, midY).r, 1.0f - (left - static_cast<float>(x)) / range, 0.3f / range);
    const int y = static_cast<int>(std::ceil(top)) + k;
    EXPECT_NEAR(tex.getPixel(midX, y).r, 1.0f - (static_cast<float>(y) - top) / range, 0.3f / range);
  }
  EXPECT_EQ(tex.getPixel(midX, midY).r, 1.0f);
  EXPECT_EQ(tex.getPixel(midX, midY).a, 1.0f);
}

TEST_F(DrawTest, TextAlignsAndWrapsInsideItsRect) {
  UIRect* r = makeRect(canvas, "Label", {100, 100}, {400, 400});
  Text* t = r->gameObject().addComponent<Text>();
  t->text = "I";
  t->fontSize = 50;
  const Rect screen = r->screenRect();
  struct Case {
    TextAnchor anchor;
    Vec2 fraction;  // where the glyph's centre lies in the rect, roughly
  } cases[] = {{TextAnchor::UpperLeft, {0.0f, 0.0f}}, {TextAnchor::MiddleCenter, {0.5f, 0.5f}},
               {TextAnchor::LowerRight, {1.0f, 1.0f}}};
  for (const Case& c : cases) {
    t->alignment = c.anchor;
    const auto q = quads();
    ASSERT_EQ(q.size(), 1u);
    const Vec2 centre = (q[0].min + q[0].max) * 0.5f;
    const Vec2 f = (centre - screen.min) / screen.size();
    EXPECT_NEAR(f.x, c.fraction.x, 0.1f);
    EXPECT_NEAR(f.y, c.fraction.y, 0.1f);
  }

  // Words that do not fit go to the next line; an explicit newline always does.
  t->alignment = TextAnchor::UpperLeft;
  r->sizeDelta.x = 300;  // each word fits, both together do not
  t->text = "WWWW WWWW\nW";
  const auto q = quads();
  ASSERT_EQ(q.size(), 9u);
  EXPECT_GT(q[4].min.y, q[3].min.y + 40);  // second word on the second line
  EXPECT_GT(q[8].min.y, q[4].min.y + 40);
  EXPECT_NEAR(q[4].min.x, q[0].min.x, 0.5f);
}

TEST_F(DrawTest, CanvasesDrawInSortOrderAndGroupsFadeTheirBranch) {
  Canvas* top = makeCanvas("Top", 3);
  Canvas* bottom = makeCanvas("Bottom", 1);
  Image* a = makeImage(top, "A", {0, 0}, {10, 10});
  Image* b = makeImage(bottom, "B", {0, 0}, {10, 10});
  a->color = {1, 0, 0, 1};
  b->color = {0, 0, 1, 1};
  Image* c = makeImage(a, "C", {0, 0}, {10, 10});  // a child draws over its parent
  c->color = {0, 1, 0, 0.5f};
  auto q = quads();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0].color, b->color);
  EXPECT_EQ(q[1].color, a->color);
  EXPECT_EQ(q[2].color, c->color);

  auto* group = a->gameObject().addComponent<CanvasGroup>();
  group->setTint({1, 1, 1, 0.5f});
  q = quads();
  ASSERT_EQ(q.size(), 3u);
  EXPECT_FLOAT_EQ(q[1].color.a, 0.5f);
  EXPECT_FLOAT_EQ(q[2].color.a, 0.25f);
  group->alpha = 0.0f;
  EXPECT_EQ(quads().size(), 1u);

  // Image and text colours are tintable, for fades.
  Tintable& tint = *b;
  tint.setTint({0, 0, 1, 0.2f});
  EXPECT_FLOAT_EQ(quads()[0].color.a, 0.2f);
}

TEST_F(DrawTest, PreserveAspectFitsTheSpriteInsideTheRect) {
  Image* img = makeImage(canvas, "Avatar", {0, 0}, {400, 200});
  img->sprite.texture = std::make_shared<Texture>(64, 64);
  img->preserveAspect = true;
  const auto q = quads();
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NEAR(q[0].min.x, 100, 0.01f);
  EXPECT_NEAR(q[0].max.x, 300, 0.01f);
  EXPECT_NEAR(q[0].max.y - q[0].min.y, 200, 0.01f);
  EXPECT_EQ(q[0].texture, img->sprite.texture);

  // A sprite cut from an atlas keeps its own aspect: a 32x16 area in a 64x64 texture.
  img->sprite = Sprite::create(img->sprite.texture, {32, 0}, {64, 16});
  EXPECT_EQ(img->sprite.uvMin, Vec2(0.5f, 0.0f));
  EXPECT_EQ(img->sprite.uvMax, Vec2(1.0f, 0.25f));
  const auto cut = quads();
  EXPECT_NEAR(cut[0].max.x - cut[0].min.x, 400, 0.01f);
  EXPECT_NEAR(cut[0].max.y - cut[0].min.y, 200, 0.01f);
  LogCapture log;
  EXPECT_EQ(Sprite::create(img->sprite.texture, {-10, 0}, {100, 64}).uvMax, Vec2(1.0f));
  EXPECT_TRUE(log.contains("clipped"));
}

TEST_F(DrawTest, TheOverlayCollectsTheUIOnce) {
  makeImage(canvas, "A", {0, 0}, {10, 10});
  std::vector<OverlayQuad> out;
  Overlay::collect(out);
  EXPECT_EQ(out.size(), 1u);
}

}  // namespace
}  // namespace engine::test
