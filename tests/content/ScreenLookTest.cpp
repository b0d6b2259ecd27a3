// The race screen's look on the real scene: every button in the shared style, text over the race
// outlined, the coin icon a gold coin, dust as soft puffs and coins as gold discs.
#include <algorithm>

#include <gtest/gtest.h>

#include "RaceFixture.h"
#include "content/build/UiBuilder.h"
#include "content/textures/SurfaceTextures.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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
