#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Graphics.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"

using namespace engine;
using render_test::RenderFixture;

TEST_F(RenderFixture, LitBoxLandsMidImageAndOverlayQuadInItsCorner) {
  buildBasicScene([] {
    auto& box = createObject("Box");
    box.transform().setPosition({0, 0, 5});
    box.transform().setEulerAngles({0, 30, 0});
    box.addComponent<MeshRenderer>(Mesh::box(), std::make_shared<Material>(ShaderKind::Lit, Vec4(1, 0.5f, 0, 1)));
  });
  const int token = Overlay::addProvider([](std::vector<OverlayQuad>& out) {
    OverlayQuad q;
    q.min = {0, 0};
    q.max = {20, 12};
    q.color = {0, 0, 1, 1};
    out.push_back(q);
  });
  const ScreenImage img = frame();
  Overlay::removeProvider(token);
  ASSERT_EQ(img.width, kWidth);
  ASSERT_EQ(img.height, kHeight);
  EXPECT_FALSE(system->rendererName().empty());

  // The box: orange, lit (brighter than ambient alone), in the middle.
  const Vec4 mid = color(img.pixel(kWidth / 2, kHeight / 2));
  EXPECT_GT(mid.r, 0.3f);
  EXPECT_GT(mid.r, mid.g * 1.5f);
  EXPECT_LT(mid.b, 0.05f);
  // Background around it, the overlay in the top-left corner only.
  EXPECT_EQ(img.pixel(kWidth - 3, kHeight / 2), 0x000000ffu);
  EXPECT_EQ(img.pixel(3, 3), 0x0000ffffu);
  EXPECT_EQ(img.pixel(3, kHeight - 3), 0x000000ffu);
  EXPECT_EQ(img.pixel(25, 3), 0x000000ffu);
}

TEST_F(RenderFixture, SunSideIsBrighterThanShadedSide) {
  // Two faces of one box: the one turned to the sun must read brighter.
  buildBasicScene([] {
    auto& box = createObject("Box");
    box.transform().setPosition({0, 0, 4});
    box.transform().setEulerAngles({0, 45, 0});
    box.addComponent<MeshRenderer>(Mesh::box({1.5f, 1.5f, 1.5f}), std::make_shared<Material>());
  });
  // Sun shining towards +x: the face on the left (facing -x) is lit.
  GameObject::find("Sun")->transform().setEulerAngles({20, 90, 0});
  const ScreenImage img = frame();
  const float left = color(img.pixel(kWidth / 2 - 8, kHeight / 2)).r;
  const float right = color(img.pixel(kWidth / 2 + 8, kHeight / 2)).r;
  EXPECT_GT(left, right + 0.2f) << left << " vs " << right;
}

TEST_F(RenderFixture, CamerasDrawInDepthOrderAndTargetsTakeTheirOwn) {
  auto target = std::make_shared<RenderTexture>(32, 32);
  Camera* offscreen = nullptr;
  buildBasicScene([&] {
    auto& o = createObject("Overlay Camera");
    offscreen = o.addComponent<Camera>();
    offscreen->clearFlags = CameraClearFlags::SolidColor;
    offscreen->backgroundColor = {0, 1, 0, 1};
    offscreen->targetTexture = target;
    auto& front = createObject("Front Camera");
    auto* c = front.addComponent<Camera>();
    c->depth = 5;
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = {1, 0, 0, 1};
  });
  const ScreenImage img = frame();
  EXPECT_EQ(img.pixel(kWidth / 2, kHeight / 2), 0xff0000ffu);  // the deeper camera cleared last
  const auto px = target->readPixels();
  ASSERT_EQ(px.size(), 32u * 32u * 4u);
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(Screen::width(), kWidth);
}

TEST_F(RenderFixture, TextureOffsetShiftsWhatIsSampled) {
  // A two-texel texture, left black and right white, on an unlit quad filling the view.
  auto tex = std::make_shared<Texture>(2, 1);
  tex->filter = FilterMode::Point;
  tex->setPixel(0, 0, {0, 0, 0, 1});
  tex->setPixel(1, 0, {1, 1, 1, 1});
  tex->apply();
  auto mat = std::make_shared<Material>(ShaderKind::Unlit);
  mat->setMainTexture(tex);
  buildBasicScene([&] {
    auto& q = createObject("Quad");
    q.transform().setPosition({0, 0, 1});
    q.addComponent<MeshRenderer>(Mesh::quad(4), mat);
  });
  ScreenImage img = frame();
  EXPECT_EQ(img.pixel(kWidth / 4, kHeight / 2), 0x000000ffu);
  EXPECT_EQ(img.pixel(kWidth * 3 / 4, kHeight / 2), 0xffffffffu);
  mat->setTextureOffset("_MainTex", {0.5f, 0});
  img = frame();
  EXPECT_EQ(img.pixel(kWidth / 4, kHeight / 2), 0xffffffffu);
  EXPECT_EQ(img.pixel(kWidth * 3 / 4, kHeight / 2), 0x000000ffu);
  // The CPU copy is still there after the upload.
  EXPECT_FALSE(tex->needsUpload());
  EXPECT_EQ(tex->getPixel(1, 0), Vec4(1));
}

TEST_F(RenderFixture, ExplicitProjectionIsWhatTheCameraDrawsWith) {
  buildBasicScene([] {
    auto& box = createObject("Box");
    box.transform().setPosition({0, 0, 5});
    box.addComponent<MeshRenderer>(Mesh::box({0.5f, 0.5f, 0.5f}), std::make_shared<Material>(ShaderKind::Unlit));
  });
  ASSERT_EQ(frame().pixel(kWidth / 2, kHeight / 2), 0xffffffffu);
  // Shear the view half a screen to the right; moving the near plane afterwards must not undo it.
  Mat4 m = camera->projectionMatrix();
  m[2][0] = -0.5f;  // x_ndc += 0.5 for points in front (w = z)
  camera->setProjectionMatrix(m);
  camera->nearClipPlane = 1.0f;
  const ScreenImage img = frame();
  EXPECT_EQ(img.pixel(kWidth / 2, kHeight / 2), 0x000000ffu);
  EXPECT_EQ(img.pixel(kWidth * 3 / 4, kHeight / 2), 0xffffffffu);
}

TEST_F(RenderFixture, MirroredObjectsKeepTheirOutsideFaces) {
  // A box scaled by -1 on x shows the same outside faces; were its winding not flipped, culling
  // would leave only the inside faces and the centre would show the far face, unlit.
  buildBasicScene([] {
    for (float sx : {1.0f, -1.0f}) {
      auto& box = createObject("Box");
      box.transform().setPosition({sx * 1.2f, 0, 5});
      box.transform().setLocalScale({sx, 1, 1});
      box.addComponent<MeshRenderer>(Mesh::box(), std::make_shared<Material>());
    }
  });
  GameObject::find("Sun")->transform().setEulerAngles({0, 0, 0});  // shining along +z onto the front faces
  const ScreenImage img = frame();
  const Vec3 a = camera->worldToScreenPoint({1.2f, 0, 4.6f}), b = camera->worldToScreenPoint({-1.2f, 0, 4.6f});
  const float lit = color(img.pixel(static_cast<int>(a.x), kHeight / 2)).r;
  const float mirrored = color(img.pixel(static_cast<int>(b.x), kHeight / 2)).r;
  EXPECT_GT(lit, 0.8f);
  EXPECT_NEAR(mirrored, lit, 0.02f);
}

TEST_F(RenderFixture, LargeScrollOffsetsOnRepeatingTexturesStayExact) {
  auto tex = std::make_shared<Texture>(2, 1);
  tex->filter = FilterMode::Point;
  tex->setPixel(0, 0, {0, 0, 0, 1});
  tex->setPixel(1, 0, {1, 1, 1, 1});
  auto mat = std::make_shared<Material>(ShaderKind::Unlit);
  mat->setMainTexture(tex);
  mat->setTextureOffset({3000000.5f, 0});  // a texture scrolled for a long time
  buildBasicScene([&] {
    auto& q = createObject("Quad");
    q.transform().setPosition({0, 0, 1});
    q.addComponent<MeshRenderer>(Mesh::quad(4), mat);
  });
  const ScreenImage img = frame();
  EXPECT_EQ(img.pixel(kWidth / 4, kHeight / 2), 0xffffffffu);
  EXPECT_EQ(img.pixel(kWidth * 3 / 4, kHeight / 2), 0x000000ffu);
}

TEST_F(RenderFixture, NonFiniteGeometryIsLoggedAndKeptFromTheGpu) {
  buildBasicScene();
  auto mat = std::make_shared<Material>(ShaderKind::Unlit);
  auto broken = Mesh::box();
  broken->positions[0].x = NAN;
  auto& o = createObject("Broken");
  o.transform().setPosition({-1.5f, 0, 5});
  o.addComponent<MeshRenderer>(broken, mat);
  Mat4 bad(1.0f);
  bad[3][1] = INFINITY;
  const Mat4 good = trs({1.5f, 0, 5}, kIdentity, Vec3(1));
  const Mat4 both[] = {bad, good};
  LogCapture log;
  Graphics::drawMeshInstanced(Mesh::box(), mat, both);
  const ScreenImage img = frame();
  EXPECT_TRUE(log.contains("skipped 1 instance matrices"));
  EXPECT_TRUE(log.contains("non-finite vertex data"));
  const Vec3 at = camera->worldToScreenPoint({1.5f, 0, 4.5f});
  EXPECT_EQ(img.pixel(static_cast<int>(at.x), kHeight / 2), 0xffffffffu);
}

// Low draws the scene at a reduced size; the frame must still cover the whole screen, each thing where
// High puts it.
TEST_F(RenderFixture, LowDrawsSmallerAndStretchesTheFrameOverTheWholeScreen) {
  buildBasicScene([] {
    auto& box = createObject("Box");
    box.transform().setPosition({1.5f, -0.5f, 6});
    box.addComponent<MeshRenderer>(Mesh::box(Vec3(1.5f)), std::make_shared<Material>(ShaderKind::Unlit, Vec4(1, 0, 0, 1)));
  });
  camera->backgroundColor = {0, 0, 1, 1};
  const Vec3 s = camera->worldToScreenPoint({1.5f, -0.5f, 6});
  const int bx = static_cast<int>(s.x), by = kHeight - 1 - static_cast<int>(s.y);
  QualitySettings::setQualityLevel(0);
  ASSERT_LT(QualitySettings::current().renderScale, 1.0f);
  const ScreenImage low = frame();
  QualitySettings::setQualityLevel(2);
  EXPECT_EQ(low.pixel(bx, by), 0xff0000ffu);
  const int corners[][2] = {{1, 1}, {kWidth - 2, 1}, {1, kHeight - 2}, {kWidth - 2, kHeight - 2}};
  for (const auto& c : corners) EXPECT_EQ(low.pixel(c[0], c[1]), 0x0000ffffu) << c[0] << "," << c[1];
}

// Low samples more cheaply (one mip level, untextured puffs, an unfiltered stretch), but what each
// texture shows must come through at every level, and the overlay drawn after the scene must not
// inherit the scene's sampling.
TEST_F(RenderFixture, EveryLevelShowsMipmappedTexturesParticlesAndTheOverlay) {
  auto solid = [](int size, bool mipmaps, FilterMode filter, Vec4 c) {
    auto t = std::make_shared<Texture>(size, size, TextureFormat::RGBA8, mipmaps);
    t->filter = filter;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) t->setPixel(x, y, c);
    t->apply();
    return t;
  };
  auto ground = std::make_shared<Material>(ShaderKind::Unlit);
  ground->setMainTexture(solid(8, true, FilterMode::Trilinear, {0, 1, 0, 1}));
  ground->blend = BlendMode::Alpha;  // blended and nearer than the puff: the scene's last draw
  ParticleSystem* puff = nullptr;
  buildBasicScene([&] {
    auto& q = createObject("Quad");
    q.transform().setPosition({-1.0f, 0, 4});
    q.addComponent<MeshRenderer>(Mesh::quad(1.5f), ground);
    auto& p = createObject("Puff");
    p.transform().setPosition({1.2f, 0, 5});
    puff = p.addComponent<ParticleSystem>();
    puff->playOnAwake = false;
    puff->startSpeed = 0.0f;
    puff->startLifetime = 100.0f;
    puff->startSize = 1.5f;
    puff->startColor = {1, 0, 0, 1};
    puff->material->setMainTexture(solid(4, false, FilterMode::Bilinear, {1, 1, 1, 1}));
  });
  puff->emit(1);
  const auto sign = solid(2, false, FilterMode::Bilinear, {0, 0, 1, 1});
  const int token = Overlay::addProvider([&](std::vector<OverlayQuad>& out) {
    OverlayQuad q;
    q.min = {0, 0};
    q.max = {20, 12};
    q.texture = sign;
    out.push_back(q);
  });
  auto at = [&](Vec3 world) {
    const Vec3 s = camera->worldToScreenPoint(world);
    return std::pair{static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)};
  };
  const auto [gx, gy] = at({-1.0f, 0, 4});
  const auto [px, py] = at({1.2f, 0, 5});
  for (int level : {2, 1, 0}) {
    QualitySettings::setQualityLevel(level);
    const ScreenImage img = frame();
    EXPECT_EQ(img.pixel(gx, gy), 0x00ff00ffu) << "level " << level;
    EXPECT_EQ(img.pixel(px, py), 0xff0000ffu) << "level " << level;
    EXPECT_EQ(img.pixel(3, 3), 0x0000ffffu) << "level " << level;
  }
  QualitySettings::setQualityLevel(2);
  Overlay::removeProvider(token);
}
