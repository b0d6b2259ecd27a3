// The scene's look on screen: gradient sky and sun, hemisphere ambient, fog in the sky's colours,
// tone mapping, world-mapped textures, decals and what the quality levels switch.
#include <gtest/gtest.h>

#include "RenderFixture.h"

using namespace engine;
using render_test::RenderFixture;

namespace {

std::shared_ptr<Material> litWhite() { return std::make_shared<Material>(ShaderKind::Lit, Vec4(1.0f)); }

GameObject& plane(const char* name, Vec3 at, Vec3 angles, std::shared_ptr<Material> m, float size = 40.0f) {
  auto& o = createObject(name);
  o.transform().setPosition(at);
  o.transform().setEulerAngles(angles);
  o.addComponent<MeshRenderer>(Mesh::plane(size, size), std::move(m));
  return o;
}

}  // namespace

class SkyFixture : public RenderFixture {
 protected:
  // The basic scene with the camera clearing to the sky, looking level along +z.
  void buildSkyScene(std::function<void()> more = {}) {
    buildBasicScene(std::move(more));
    camera->clearFlags = CameraClearFlags::Skybox;
    RenderSettings& rs = RenderSettings::current();
    rs.skyGradient = true;
    rs.skyColor = {1, 0, 0, 1};
    rs.skyZenithColor = {0, 0, 1, 1};
    rs.skyGroundColor = {0, 1, 0, 1};
  }
  Vec4 at(const ScreenImage& img, int x, int yFromTop) { return color(img.pixel(x, yFromTop)); }
  Light* sun() { return GameObject::find("Sun")->getComponent<Light>(); }
};

TEST_F(SkyFixture, GradientSkyRunsFromTheHorizonToTheZenithAndShowsTheSunWhereTheLightComesFrom) {
  buildSkyScene();
  sun()->intensity = 0.0f;  // no glow: the bare gradient
  ScreenImage img = frame();
  const Vec4 horizon = at(img, kWidth / 2, kHeight / 2), top = at(img, kWidth / 2, 0), bottom = at(img, kWidth / 2, kHeight - 1);
  EXPECT_GT(horizon.r, 0.9f);
  EXPECT_LT(horizon.b, 0.15f);
  EXPECT_GT(top.b, top.r);  // higher up, nearer the zenith's blue
  EXPECT_GT(bottom.g, 0.9f);  // below the horizon, the ground colour
  EXPECT_LT(bottom.r, 0.1f);

  // The light shining back at the camera puts the sun's disc in the middle of the view.
  sun()->intensity = 1.0f;
  sun()->color = {1, 1, 1, 1};
  sun()->transform().setEulerAngles({0, 180, 0});
  img = frame();
  const Vec4 disc = at(img, kWidth / 2, kHeight / 2), aside = at(img, 5, kHeight / 2);
  EXPECT_GT(disc.g, 0.95f);
  EXPECT_GT(disc.b, 0.95f);
  EXPECT_LT(aside.g, 0.35f);  // well away from it the horizon is much as it was
}

TEST_F(SkyFixture, WithoutAGradientSkyboxCamerasClearToTheHorizonColour) {
  buildSkyScene();
  RenderSettings::current().skyGradient = false;
  EXPECT_EQ(frame().pixel(kWidth / 2, 0), 0xff0000ffu);
}

TEST_F(RenderFixture, FacesTurnedDownTakeTheGroundsAmbientAndFacesTurnedUpTheSkys) {
  buildBasicScene([] {
    plane("Floor", {0, -1, 5}, {0, 0, 0}, litWhite());
    plane("Ceiling", {0, 1, 5}, {180, 0, 0}, litWhite());
  });
  GameObject::find("Sun")->getComponent<Light>()->intensity = 0.0f;
  RenderSettings& rs = RenderSettings::current();
  rs.ambientLight = {0, 0, 0.6f, 1};
  rs.ambientGroundLight = {0.6f, 0, 0, 1};
  const ScreenImage img = frame();
  const Vec4 ceiling = color(img.pixel(kWidth / 2, 2)), floor = color(img.pixel(kWidth / 2, kHeight - 3));
  EXPECT_NEAR(ceiling.r, 0.6f, 0.03f);
  EXPECT_LT(ceiling.b, 0.03f);
  EXPECT_NEAR(floor.b, 0.6f, 0.03f);
  EXPECT_LT(floor.r, 0.03f);
}

TEST_F(SkyFixture, FogInTheSkysColoursMeltsFarThingsIntoTheSkyBehindThem) {
  buildSkyScene([] {
    for (float z : {4.0f, 80.0f}) {
      auto& o = createObject("Box");
      o.transform().setPosition({z < 10 ? -1.5f : 12.0f, 0, z});
      o.addComponent<MeshRenderer>(Mesh::box(Vec3(z < 10 ? 1.0f : 14.0f)), litWhite());
    }
  });
  RenderSettings& rs = RenderSettings::current();
  rs.fog = true;
  rs.fogFromSky = true;
  rs.fogColor = {0, 0, 0, 1};  // not used: the sky gives the colour
  rs.fogStart = 5;
  rs.fogEnd = 50;
  const ScreenImage img = frame();
  const Vec3 far = camera->worldToScreenPoint({6, 3, 73});
  const Vec3 beside = camera->worldToScreenPoint({3.5f, 3, 73});
  const Vec3 near = camera->worldToScreenPoint({-1.5f, 0, 3.5f});
  const int fx = static_cast<int>(far.x), fy = kHeight - 1 - static_cast<int>(far.y);
  const Vec4 farBox = color(img.pixel(fx, fy));
  const Vec4 skyAbove = color(img.pixel(fx, 0));
  const Vec4 skyLevel = color(img.pixel(static_cast<int>(beside.x), fy));  // the sky just beside it
  EXPECT_NEAR(farBox.r, skyLevel.r, 0.03f);
  EXPECT_NEAR(farBox.b, skyLevel.b, 0.03f);
  EXPECT_GT(std::abs(skyAbove.b - farBox.b), 0.05f);  // the sky itself changes up the screen
  const Vec4 nearBox = color(img.pixel(static_cast<int>(near.x), kHeight - 1 - static_cast<int>(near.y)));
  EXPECT_GT(nearBox.g, 0.3f);  // a white box near by, not the red horizon
}

TEST_F(RenderFixture, ToneMappingKeepsBrightSurfacesFromClippingAndKeepsTheirHue) {
  buildBasicScene([] { plane("Wall", {0, 0, 3}, {-90, 0, 0}, std::make_shared<Material>(ShaderKind::Lit, Vec4(1, 0.5f, 0, 1))); });
  Light* sun = GameObject::find("Sun")->getComponent<Light>();
  sun->transform().setEulerAngles({0, 0, 0});  // straight onto the wall
  sun->color = {1, 1, 1, 1};
  sun->intensity = 4.0f;
  const Vec4 raw = color(frame().pixel(kWidth / 2, kHeight / 2));
  EXPECT_EQ(raw.r, 1.0f);
  EXPECT_EQ(raw.g, 1.0f);  // clipped: orange turned white
  RenderSettings::current().toneMapping = true;
  const Vec4 mapped = color(frame().pixel(kWidth / 2, kHeight / 2));
  EXPECT_LT(mapped.r, 1.0f);
  EXPECT_GT(mapped.r, 0.8f);
  EXPECT_NEAR(mapped.g / mapped.r, 0.5f, 0.03f);
  EXPECT_LT(mapped.b, 0.02f);
}

TEST_F(RenderFixture, HighlightsAndFarSceneryAreDrawnOnlyAtTheLevelsThatAffordThem) {
  auto shiny = litWhite();
  shiny->setColor({0.3f, 0.3f, 0.3f, 1});
  shiny->setFloat("_Specular", 1.0f);
  shiny->setFloat("_Shininess", 8.0f);
  GameObject* far = nullptr;
  buildBasicScene([&] {
    plane("Shiny", {0, 0, 3}, {-90, 0, 0}, shiny, 1.0f);
    far = &createObject("FarRock");
    far->transform().setPosition({8, 0, 40});
    auto* r = far->addComponent<MeshRenderer>(Mesh::box(Vec3(6.0f)), std::make_shared<Material>(ShaderKind::Unlit, Vec4(0, 1, 0, 1)));
    r->cullDistance = 50.0f;
  });
  GameObject::find("Sun")->transform().setEulerAngles({0, 0, 0});  // from behind the camera: the highlight faces it
  const Vec3 rock = camera->worldToScreenPoint({8, 0, 37});
  const int rx = static_cast<int>(rock.x), ry = kHeight - 1 - static_cast<int>(rock.y);
  const ScreenImage high = frame();
  QualitySettings::setQualityLevel(0);
  const ScreenImage low = frame();
  QualitySettings::setQualityLevel(2);
  EXPECT_GT(color(high.pixel(kWidth / 2, kHeight / 2)).r, color(low.pixel(kWidth / 2, kHeight / 2)).r + 0.3f);
  EXPECT_EQ(high.pixel(rx, ry), 0x00ff00ffu);  // within 50 m at High
  EXPECT_EQ(low.pixel(rx, ry), 0x000000ffu);   // beyond Low's half reach
}

TEST_F(RenderFixture, WorldMappedPiecesContinueOneTextureAndDecalsWinOverTheSurfaceTheyLieOn) {
  // Black for x in [0, 1) of every 2 m, white for [1, 2): whichever piece draws the ground there.
  auto stripes = std::make_shared<Texture>(2, 1);
  stripes->filter = FilterMode::Point;
  stripes->setPixel(0, 0, {0, 0, 0, 1});
  stripes->setPixel(1, 0, {1, 1, 1, 1});
  auto ground = std::make_shared<Material>(ShaderKind::Unlit);
  ground->setMainTexture(stripes);
  ground->mapping = TextureMapping::WorldTop;
  ground->setTextureScale("_MainTex", {0.5f, 0.5f});
  auto decal = std::make_shared<Material>(ShaderKind::Unlit, Vec4(1, 0, 0, 1));
  decal->depthOffset = 4.0f;
  buildBasicScene([&] {
    plane("PieceA", {-2.3f, -2, 6}, {0, 0, 0}, ground, 3.0f);
    plane("PieceB", {0.7f, -2, 6}, {0, 0, 0}, ground, 3.0f);
    plane("Decal", {0.7f, -2, 7}, {0, 0, 0}, decal, 1.0f);
  });
  camera->transform().setPosition({0, 4, 6});
  camera->transform().setEulerAngles({90, 0, 0});  // straight down
  const ScreenImage img = frame();
  for (float x : {-3.5f, -2.5f, -1.5f, -0.5f, 0.5f, 1.5f}) {
    const Vec3 s = camera->worldToScreenPoint({x, -2, 5});
    const bool white = static_cast<int>(std::floor(x)) % 2 != 0;
    EXPECT_EQ(img.pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)), white ? 0xffffffffu : 0x000000ffu)
        << "at x = " << x;
  }
  const Vec3 d = camera->worldToScreenPoint({0.9f, -2, 7.1f});
  EXPECT_EQ(img.pixel(static_cast<int>(d.x), kHeight - 1 - static_cast<int>(d.y)), 0xff0000ffu);
}
