// The race screen's look on the real scene: every button in the shared style, text over the race
// outlined, the coin icon a gold coin, dust as soft puffs and coins as gold discs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "RaceFixture.h"
#include "content/build/UiBuilder.h"
#include "content/templates/WheelDust.h"
#include "content/textures/SurfaceTextures.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

using namespace engine;

namespace {
Vec4 texel(const Sprite& s, float u, float v) {
  const Texture& t = *s.texture;
  return t.getPixel(std::min(static_cast<int>(u * static_cast<float>(t.width())), t.width() - 1),
                    std::min(static_cast<int>(v * static_cast<float>(t.height())), t.height() - 1));
}
}  // namespace

TEST(ScreenLook, ButtonsShareOneRoundedLitStyleWithBoldShadowedCaptions) {
  RaceWorld rw;
  Button* b = nullptr;
  rw.world.load([&] {
    GameObject& canvas = content::ui::canvas("Canvas");
    b = &content::ui::button("OnPlay0", canvas, "PLAY", {0.5f, 0.5f}, {0, 0}, {300, 110}, {0, 1, 0, 1}, nullptr);
  });
  const Sprite& face = b->image()->sprite;
  ASSERT_TRUE(face.texture);
  EXPECT_EQ(texel(face, 0.0f, 0.0f).a, 0.0f);   // rounded corners
  EXPECT_EQ(texel(face, 0.5f, 0.5f).a, 1.0f);
  EXPECT_GT(texel(face, 0.5f, 0.75f).r, texel(face, 0.5f, 0.3f).r);  // lit from above (rows run up)
  EXPECT_GT(texel(face, 0.5f, 0.5f).r, texel(face, 0.5f, 0.01f).r);  // framed
  EXPECT_EQ(b->image()->color, Vec4(0, 1, 0, 1));  // the colour tints the white face
  const Text* caption = b->gameObject().getComponentInChildren<Text>();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->fontStyle, Font::Style::Bold);
  EXPECT_GT(caption->shadowColor.a, 0.0f);
}

TEST(ScreenLook, TheRaceScreenShowsTheStyleOverTheRace) {
  RaceWorld rw;
  rw.load("1 to 10 levels");
  GameObject* canvas = GameObject::find("RaceCanvas");
  ASSERT_NE(canvas, nullptr);
  int buttons = 0;
  for (Button* b : canvas->getComponentsInChildren<Button>(true)) {
    ++buttons;
    ASSERT_TRUE(b->image() && b->image()->sprite.texture) << b->gameObject().name << " is a plain box";
  }
  EXPECT_GT(buttons, 10);
  // What reads over the race is outlined.
  for (const char* name : {"GetReady", "VictoryTitle", "DefeatTitle", "CoinsText", "CompleteTitle"}) {
    const Text* t = nullptr;
    for (Text* x : canvas->getComponentsInChildren<Text>(true))
      if (x->gameObject().name == name) t = x;
    ASSERT_NE(t, nullptr) << name;
    EXPECT_GT(t->outlineWidth, 0.0f) << name;
    EXPECT_GT(t->outlineColor.a, 0.5f) << name;
  }
  // The coin counter's icon is the coin the track's coins show.
  const auto coin = Textures::load(content::textures::kCoin);
  bool icon = false;
  for (Image* i : canvas->getComponentsInChildren<Image>(true))
    if (i->gameObject().name == "CoinIcon") icon = i->sprite.texture == coin;
  EXPECT_TRUE(icon);
  // Levels are built at their first switch-on: the live one is, after the first frame.
  rw.world.step();
  int coins = 0;
  for (MeshRenderer* m : GameObject::find("Levels")->getComponentsInChildren<MeshRenderer>(true))
    if (m->gameObject().name == "CoinModel") {
      ++coins;
      EXPECT_EQ(m->sharedMaterial()->mainTexture(), coin);
    }
  EXPECT_GT(coins, 5);
  // So is the first track's intro caption, which sits over its show on sand of much its own colour.
  const Text* show = nullptr;
  for (Text* x : findObjectsOfType<Text>(true))
    if (x->gameObject().name == "ShowText") show = x;
  ASSERT_NE(show, nullptr);
  EXPECT_GT(show->outlineWidth, 0.0f);
}

namespace {
// What one text adds to a frame: the pixels that change when it is drawn, those of them in its own
// colour (the fill) and dark (the outline), and how far the outermost of them lie from the fill.
struct TextInk {
  int fill = 0, dark = 0;
  int gaps = 0;  // edge pixels in the fill's colour: the scene meets the fill with no outline between
  float nearest = 1e9f, typical = 0.0f, farthest = 0.0f;  // edge pixels' distance to the fill (least, 95%, most)
  int minX = 1 << 30, maxX = -1;
};

TextInk inkOf(RenderSystem& rs, Text& text) {
  const UIRect* rect = text.gameObject().getComponent<UIRect>();
  text.setEnabled(false);
  rs.renderFrame();
  const ScreenImage off = Screenshot::readPixels();
  text.setEnabled(true);
  rs.renderFrame();
  const ScreenImage on = Screenshot::readPixels();
  TextInk out;
  if (on.rgba.empty() || !rect) return out;
  const Rect box = rect->screenRect();
  const int x0 = std::max(0, static_cast<int>(box.min.x) - 20), x1 = std::min(on.width, static_cast<int>(box.max.x) + 20);
  const int y0 = std::max(0, static_cast<int>(box.min.y) - 20), y1 = std::min(on.height, static_cast<int>(box.max.y) + 20);
  auto rgb = [](const ScreenImage& img, int x, int y, int c) {
    return static_cast<int>(img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + c]);
  };
  auto isFill = [&](int x, int y) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(rgb(on, x, y, c) - static_cast<int>(std::lround(text.color[c] * 255.0f)));
    return d < 40;
  };
  auto drawn = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= on.width || y >= on.height) return false;
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(rgb(on, x, y, c) - rgb(off, x, y, c));
    return d > 24;
  };
  std::vector<Vec2> fill, edge;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (!drawn(x, y)) continue;
      out.minX = std::min(out.minX, x);
      out.maxX = std::max(out.maxX, x);
      if (isFill(x, y)) fill.emplace_back(x, y), ++out.fill;
      if (std::max({rgb(on, x, y, 0), rgb(on, x, y, 1), rgb(on, x, y, 2)}) < 50) ++out.dark;
      if (!drawn(x - 1, y) || !drawn(x + 1, y) || !drawn(x, y - 1) || !drawn(x, y + 1)) {
        edge.emplace_back(x, y);
        out.gaps += isFill(x, y);
      }
    }
  std::vector<float> away;
  for (const Vec2& e : edge) {
    float best = 1e9f;
    for (const Vec2& f : fill) best = std::min(best, glm::distance(e, f));
    away.push_back(best);
  }
  if (away.empty()) return out;
  std::sort(away.begin(), away.end());
  out.nearest = away.front();
  out.typical = away[away.size() * 95 / 100];
  out.farthest = away.back();
  return out;
}
}  // namespace

// Drawn by the real renderer on the race screen: the titles and the coin counter are ringed by their
// dark outline all round and evenly (no fill pixel meets the scene, the ring's outer edge stays its width
// from the fill), and a counter whose text changes shows the new text.
TEST(ScreenLook, TextOverTheRaceIsRingedEvenlyByItsOutlineAndRedrawnWhenItChanges) {
  RaceWorld rw;
  rw.load("1 to 10 levels");
  rw.world.run(1.0);  // the race screen set up for the intro
  auto made = RenderSystem::create(RenderMode::Headless, 1280, 720);
  if (!made) GTEST_SKIP() << "no EGL device";
  RenderSystem& rs = rw.world.engine().addModule(std::move(made));
  GameObject* canvas = GameObject::find("RaceCanvas");
  ASSERT_NE(canvas, nullptr);
  auto text = [&](const char* name) {
    for (Text* t : canvas->getComponentsInChildren<Text>(true))
      if (t->gameObject().name == name) {
        t->gameObject().transform().parent()->gameObject().setActive(true);
        return t;
      }
    return static_cast<Text*>(nullptr);
  };
  Text* victory = text("VictoryTitle");
  Text* coins = text("CoinsText");
  ASSERT_TRUE(victory && coins);
  // A plain backdrop under the race screen, so every pixel the text changes shows.
  content::ui::panel("Backdrop", content::ui::canvas("Backdrop", 5), {0.35f, 0.5f, 0.75f, 1.0f}, true);
  const float scale = canvas->getComponent<Canvas>()->scaleFactor();
  for (Text* t : {victory, coins}) {
    SCOPED_TRACE(t->gameObject().name);
    // Without the shadow, which reaches further below and to the right.
    t->shadowColor.a = 0.0f;
    const float width = t->outlineWidth * scale;
    const TextInk ink = inkOf(rs, *t);
    EXPECT_GT(ink.fill, 50);
    EXPECT_GT(ink.dark, ink.fill / 4);
    EXPECT_EQ(ink.gaps, 0);
    EXPECT_GT(ink.nearest, width - 1.0f);
    EXPECT_LT(ink.typical, width + 2.0f);  // the last pixels of the outline blend into the fill
    EXPECT_LT(ink.farthest, width + 3.5f);  // round the tips of sharp corners
    std::printf("%s: fill %d dark %d edge to fill %.2f / %.2f / %.2f px, outline %.2f px\n",
                t->gameObject().name.c_str(), ink.fill, ink.dark, ink.nearest, ink.typical, ink.farthest, width);
  }
  coins->text = "0";
  const TextInk one = inkOf(rs, *coins);
  coins->text = "888";
  const TextInk three = inkOf(rs, *coins);
  EXPECT_GT(three.maxX - three.minX, 2 * (one.maxX - one.minX));
  EXPECT_GT(three.fill, 2 * one.fill);
  EXPECT_EQ(three.gaps, 0);
}

TEST(ScreenLook, TrucksRaiseSoftDustAndSprayWhileSparksStillGlow) {
  RaceWorld rw;
  rw.world.load([] {});
  GameObject* truck = instantiate(Resources::load("NWH Player Trucks/Player0"), Vec3(0.0f), kIdentity);
  const auto puff = Textures::load(content::textures::kPuff);
  int soft = 0;
  for (ParticleSystem* p : truck->getComponentsInChildren<ParticleSystem>(true)) {
    const std::string& name = p->gameObject().name;
    if (name != "SurfaceParticles" && name != "MudForwardFx" && name != "JumpLandingFx") continue;
    ++soft;
    EXPECT_EQ(p->material->blend, BlendMode::Alpha) << name;
    EXPECT_EQ(p->material->mainTexture(), puff) << name;
    EXPECT_GT(p->endSizeMultiplier, 1.0f) << name;  // puffs spread as they go
  }
  EXPECT_EQ(soft, 4 + 1 + 1);
  GameObject* sparkle = instantiate(Resources::load("Effects/CoinPickup"), Vec3(0.0f), kIdentity);
  EXPECT_EQ(sparkle->getComponentInChildren<ParticleSystem>()->material->blend, BlendMode::Additive);
}

// The truck's dust and mud spray at every level: the live count keeps within the level's budget and
// close to it, and where the budget is short the emission is spread evenly over the puffs' life
// (no clumps and gaps from a cap), with each puff denser so the cloud reads the same.
TEST(ScreenLook, TruckDustAndSprayThinToEachLevelsBudgetWithoutGaps) {
  RaceWorld rw;
  rw.world.load([] {});
  GameObject* truck = instantiate(Resources::load("NWH Player Trucks/Player0"), Vec3(0.0f), kIdentity);
  std::vector<ParticleSystem*> systems;
  for (ParticleSystem* p : truck->getComponentsInChildren<ParticleSystem>(true))
    if (p->gameObject().name == "SurfaceParticles" || p->gameObject().name == "MudForwardFx") {
      p->gameObject().setActive(true);
      // A wheel's dust follows its speed over the ground; this truck stands in the air, so it is held at its full rate.
      if (auto* d = p->gameObject().getComponent<content::trucks::WheelDust>()) d->setEnabled(false);
      systems.push_back(p);
    }
  ASSERT_EQ(systems.size(), 4u + 1u);
  bool thinnedSomewhere = false;
  for (int level = 0; level < QualitySettings::levelCount(); ++level) {
    QualitySettings::setQualityLevel(level);
    for (ParticleSystem* p : systems) {
      p->clear();
      p->play();
    }
    rw.world.run(3.0);
    for (ParticleSystem* p : systems) {
      const std::string what = p->gameObject().name + " at " + std::to_string(level);
      const float rate = p->emissionRate * p->thinning();
      const float wanted = std::min(static_cast<float>(p->capacity()), p->emissionRate * p->startLifetime);
      EXPECT_LE(p->particleCount(), p->capacity()) << what;
      EXPECT_GE(static_cast<float>(p->particleCount()), 0.85f * wanted) << what;
      std::vector<float> ages;
      for (const auto& q : p->particles()) ages.push_back(q.age);
      std::sort(ages.begin(), ages.end());
      ASSERT_FALSE(ages.empty()) << what;
      float gap = ages.front();
      for (std::size_t i = 1; i < ages.size(); ++i) gap = std::max(gap, ages[i] - ages[i - 1]);
      EXPECT_LT(gap, 2.0f / rate + 0.02f) << what;
      if (p->thinning() < 1.0f) {
        thinnedSomewhere = true;
        if (p->startColor.a < 1.0f) EXPECT_GT(p->particles().front().color.a, p->startColor.a) << what;
        EXPECT_GT(p->particles().front().size, p->startSize) << what;
      }
    }
  }
  EXPECT_TRUE(thinnedSomewhere);
  QualitySettings::setQualityLevel(2);
}
