/*
 * Draws small scenes and image passes offscreen and checks single pixels against colours worked
 * out by hand. The fixture cases build a scene through buildBasicScene, change cameras, settings
 * or components afterwards, then call frame, which renders and reads back 160 by 90 pixels. Scene
 * points become pixels through worldToScreenPoint, and colours are chosen so that a missed object
 * shows the background instead. The quality level is global, so cases that change it set it back
 * to 2. The last three cases use no fixture and create the renderer themselves, with no GL or with
 * a window.
 */
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Bloom.h"
#include "engine/render/DynamicRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkidMarks.h"

using namespace engine;
using render_test::RenderFixture;

namespace {
// The centre texel of a target, RGBA8.
std::array<int, 4> centre(RenderTexture& t) {
  const auto px = t.readPixels();
  // Four bytes a texel, row after row. With even sizes this is the texel just past the middle: for
  // 16 by 16 it is column 8 of row 8, so the index is (8 * 16 + 8) * 4 = 544.
  const std::size_t i = (static_cast<std::size_t>(t.height() / 2) * t.width() + t.width() / 2) * 4;
  return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

// A particle system that emits only when told, whose particles stand still at one size and colour.
ParticleSystem* stillParticles(const char* name, Vec3 at, float size, Vec4 color) {
  auto& o = createObject(name);
  o.transform().setPosition(at);
  auto* ps = o.addComponent<ParticleSystem>();
  ps->playOnAwake = false;
  ps->startSpeed = 0;
  ps->startSize = size;
  // Fading would change a particle's alpha with its age, and the tests expect exact blends such as
  // half green over blue.
  ps->fadeOut = false;
  ps->startColor = color;
  return ps;
}
}  // namespace

TEST_F(RenderFixture, TemporaryTargetsClearAndBlitThroughAMaterial) {
  auto a = RenderTexture::getTemporary(16, 16);
  auto b = RenderTexture::getTemporary(16, 16);
  Graphics::setRenderTarget(a);
  Graphics::clear({1, 0.5f, 0.25f, 1});
  Graphics::setRenderTarget(nullptr);
  // Channels are rounded to bytes: 0.5 * 255 = 127.5 gives 128, and 0.25 * 255 = 63.75 gives 64.
  EXPECT_EQ(centre(*a), (std::array<int, 4>{255, 128, 64, 255}));

  // A tint halves red and removes green.
  Material tint(ShaderKind::Blit, {0.5f, 0, 1, 1});
  Graphics::blit(a, b, &tint);
  EXPECT_EQ(centre(*b), (std::array<int, 4>{128, 0, 64, 255}));
  // Blitting a target onto itself goes through a temporary and still applies the material.
  Graphics::blit(b, b, &tint);
  // The tint has now been applied twice, so red goes 255, 128, 64. A result of 128 would mean the
  // material was skipped on the way through the temporary.
  EXPECT_EQ(centre(*b), (std::array<int, 4>{64, 0, 64, 255}));
  // A plain copy to the screen.
  Graphics::blit(a, nullptr);
  const ScreenImage img = Screenshot::readPixels();
  // Pixels are packed with red in the top byte and alpha in the lowest, so 255, 128, 64, 255 reads
  // as ff 80 40 ff.
  EXPECT_EQ(img.pixel(kWidth / 2, kHeight / 2), 0xff8040ffu);

  // A texture made at run time as the source; the material's offset shifts it.
  auto tex = std::make_shared<Texture>(2, 1);
  tex->filter = FilterMode::Point;
  tex->setPixel(0, 0, {1, 0, 0, 1});
  tex->setPixel(1, 0, {0, 0, 1, 1});
  Material shift(ShaderKind::Blit);
  Graphics::blit(tex, b, &shift);
  EXPECT_EQ(centre(*b)[2], 255);  // just right of the middle: the blue texel
  // The centre texel samples u = 8.5 / 16 = 0.53, which falls in the blue half. Adding 0.5 gives
  // 1.03, which has to wrap round to the red texel.
  shift.setTextureOffset({0.5f, 0});
  Graphics::blit(tex, b, &shift);
  EXPECT_EQ(centre(*b)[0], 255);
  RenderTexture::releaseTemporary(a);
  RenderTexture::releaseTemporary(b);
}

TEST_F(RenderFixture, BlurMaterialSpreadsABrightTexel) {
  auto tex = std::make_shared<Texture>(9, 9);
  tex->filter = FilterMode::Point;
  std::vector<Vec4> px(81, Vec4(0, 0, 0, 1));
  // Texel (4, 4), index 40 of 81, is the one white spot on black, so the result shows the blur's
  // weights directly.
  px[4 * 9 + 4] = Vec4(1);
  tex->setPixels(px);
  auto target = RenderTexture::getTemporary(9, 9);
  target->filter = FilterMode::Point;
  Material blur(ShaderKind::Blur);
  Graphics::blit(tex, target, &blur);
  const auto out = target->readPixels();
  auto red = [&](int x, int y) { return out[(static_cast<std::size_t>(y) * 9 + x) * 4]; };
  // Each axis weighs 1/4, 2/4, 1/4. The centre gets 2/4 * 2/4 = 1/4, a side neighbour 1/8 and a
  // corner 1/16. The integer divisions round down (63, 31, 15), and the tolerance of 1 takes up
  // the difference.
  EXPECT_NEAR(red(4, 4), 255 / 4, 1);  // the centre weight of 1-2-1 squared
  EXPECT_NEAR(red(5, 4), 255 / 8, 1);
  EXPECT_NEAR(red(5, 5), 255 / 16, 1);
  // Two texels away is outside the three-texel reach, so nothing at all may arrive here.
  EXPECT_EQ(red(6, 4), 0);
  RenderTexture::releaseTemporary(target);
}

TEST_F(RenderFixture, BloomAddedAtRunTimeBrightensAroundBrightThingsAndGoesAway) {
  buildBasicScene([] {
    auto& o = createObject("Lamp");
    o.transform().setPosition({0, 0, 6});
    o.addComponent<MeshRenderer>(Mesh::box({0.6f, 0.6f, 0.6f}), std::make_shared<Material>(ShaderKind::Unlit));
  });
  const int x = kWidth / 2 + 9, y = kHeight / 2;  // just beside the white box
  const ScreenImage before = frame();
  // These must hold before the glow can be judged: the middle is on the box, and the sample point
  // beside it is still pure black.
  ASSERT_EQ(before.pixel(kWidth / 2, y), 0xffffffffu);
  ASSERT_EQ(before.pixel(x, y), 0x000000ffu);

  auto mat = std::make_shared<Material>(ShaderKind::Bloom);
  // Black background lies below the threshold and the white box above it, so the box alone feeds
  // the glow.
  mat->setFloat("_Threshold", 0.5f);
  mat->setFloat("_Intensity", 2.0f);
  auto* bloom = camera->gameObject().addComponent<Bloom>(mat);
  const ScreenImage glowing = frame();
  EXPECT_GT(color(glowing.pixel(x, y)).r, 0.05f);
  EXPECT_EQ(glowing.pixel(kWidth / 2, y), 0xffffffffu);
  // The corner is far from the lamp and must stay black, which tells a local glow from a
  // brightening of the whole picture.
  EXPECT_EQ(glowing.pixel(2, 2), 0x000000ffu);

  // Destroyed at once, so that the very next frame is already drawn without it.
  world.engine().destroyImmediate(bloom);
  EXPECT_EQ(frame().pixel(x, y), 0x000000ffu);
  // Every temporary target the effect borrowed must have been given back, or the pool would grow
  // with each frame.
  EXPECT_EQ(RenderTexture::temporaryInUse(), 0);
}

TEST_F(RenderFixture, BoxCastsAShadowOnTheGroundUnlessQualityIsLow) {
  buildBasicScene([] {
    auto& ground = createObject("Ground");
    ground.transform().setPosition({0, -1, 5});
    ground.addComponent<MeshRenderer>(Mesh::plane(20, 20), std::make_shared<Material>());
    auto& box = createObject("Box");
    box.transform().setPosition({0, 0.5f, 5});
    box.addComponent<MeshRenderer>(Mesh::box({1, 3, 1}), std::make_shared<Material>(ShaderKind::Lit, Vec4(1, 0, 0, 1)));
  });
  GameObject::find("Sun")->transform().setEulerAngles({45, 90, 0});  // shining towards +x, shadow falls right
  camera->transform().setPosition({0, 3, -2});
  camera->transform().setEulerAngles({25, 0, 0});
  // The box stands from y = -1 to y = 2, and light falling at 45 degrees throws its shadow 3 units
  // along the ground, from x = 0.5 to x = 3.5. So 1.7 lies inside the shadow and -1.7, the
  // mirrored point, in the sun.
  const Vec3 shadowed = camera->worldToScreenPoint({1.7f, -1, 5});
  const Vec3 sunlit = camera->worldToScreenPoint({-1.7f, -1, 5});
  // Screen points count y from the bottom while image rows count from the top, hence the flip: y =
  // 0 becomes row 89.
  const auto at = [&](const ScreenImage& img, Vec3 s) {
    return color(img.pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y))).g;
  };
  const ScreenImage img = frame();
  EXPECT_LT(at(img, shadowed), at(img, sunlit) * 0.8f);
  QualitySettings::setQualityLevel(0);
  const ScreenImage low = frame();
  QualitySettings::setQualityLevel(2);
  // With shadows off, both points on the ground must be equally bright, give or take rounding.
  EXPECT_NEAR(at(low, shadowed), at(low, sunlit), 0.03f);
}

TEST_F(RenderFixture, FogFadesFarThingsToItsColour) {
  buildBasicScene([] {
    for (float z : {3.0f, 60.0f}) {
      auto& o = createObject("Box");
      o.transform().setPosition({z < 10 ? -1.0f : 8.0f, 0, z});
      o.addComponent<MeshRenderer>(Mesh::box(z < 10 ? Vec3(1) : Vec3(12)),
                                   std::make_shared<Material>(ShaderKind::Unlit, Vec4(0, 0, 0, 1)));
    }
  });
  // Blue is neither the boxes' black nor the fog's white, so a sample that misses its box fails.
  camera->backgroundColor = {0, 0, 1, 1};
  RenderSettings& rs = RenderSettings::current();
  rs.fog = true;
  rs.fogMode = FogMode::Linear;
  rs.fogColor = {1, 1, 1, 1};
  rs.fogStart = 5;
  rs.fogEnd = 50;
  const ScreenImage img = frame();
  // The near box lies wholly before fogStart and keeps its black. The far one is centred at z = 60
  // and 12 deep, so its front face is at 54, past fogEnd, and takes the full fog colour. Both
  // points are at eye height, so the middle row serves without a flip.
  const Vec3 near = camera->worldToScreenPoint({-1, 0, 3}), far = camera->worldToScreenPoint({8, 0, 54});
  EXPECT_EQ(img.pixel(static_cast<int>(near.x), kHeight / 2), 0x000000ffu);
  EXPECT_EQ(img.pixel(static_cast<int>(far.x), kHeight / 2), 0xffffffffu);
}

TEST_F(RenderFixture, ParticlesAndSkidMarksAreDrawnBlended) {
  ParticleSystem* ps = nullptr;
  SkidMarks* marks = nullptr;
  buildBasicScene([&] {
    ps = stillParticles("Sparks", {0, 0, 5}, 2, {0, 1, 0, 0.5f});
    marks = createObject("Skidmarks").addComponent<SkidMarks>();
  });
  ps->emit(1);
  marks->markWidth = 1;
  marks->material->setColor({1, 0, 0, 1});
  // The first mark passes -1 for no predecessor, and its returned index links the second to it.
  // The strip then runs from z = 4 to z = 8, and the sample below is taken midway, at z = 6.
  const int last = marks->addSkidMark({-3, -1, 4}, {0, 1, 0}, 1, -1);
  marks->addSkidMark({-3, -1, 8}, {0, 1, 0}, 1, last);
  camera->backgroundColor = {0, 0, 1, 1};
  const ScreenImage img = frame();
  const Vec4 mid = color(img.pixel(kWidth / 2, kHeight / 2));
  EXPECT_NEAR(mid.g, 0.5f, 0.02f);  // half green over blue
  EXPECT_NEAR(mid.b, 0.5f, 0.02f);
  const Vec3 s = camera->worldToScreenPoint({-3, -1, 6});
  EXPECT_EQ(img.pixel(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)), 0xff0000ffu);
}

// Soft particles, at every level's shading: they must blend the same and stay behind what is nearer
// the camera.
TEST_F(RenderFixture, SoftParticlesBlendAndHideBehindNearerSurfacesAtEveryLevel) {
  ParticleSystem* ps = nullptr;
  buildBasicScene([&] {
    ps = stillParticles("Dust", {0, 0, 8}, 8, {0, 1, 0, 0.5f});
    auto& wall = createObject("Wall");
    wall.transform().setPosition({-2, 0, 5});
    wall.addComponent<MeshRenderer>(Mesh::box(Vec3(3, 6, 1)), std::make_shared<Material>(ShaderKind::Unlit, Vec4(1, 0, 0, 1)));
  });
  ps->emit(1);
  camera->backgroundColor = {0, 0, 1, 1};
  // The first point is on the wall's front face, 5 - 0.5 = 4.5 away, with the puff behind it. The
  // second is on the puff itself, where the line of sight passes to the right of the wall's edge
  // at x = -0.5.
  const Vec3 w = camera->worldToScreenPoint({-2, 0, 4.5f}), d = camera->worldToScreenPoint({0.5f, 0, 8});
  for (int level = 0; level < QualitySettings::levelCount(); ++level) {
    QualitySettings::setQualityLevel(level);
    const ScreenImage img = frame();
    // Exact red: any green here would mean the puff was blended over a wall that is nearer.
    EXPECT_EQ(img.pixel(static_cast<int>(w.x), kHeight - 1 - static_cast<int>(w.y)), 0xff0000ffu) << level;
    const Vec4 dust = color(img.pixel(static_cast<int>(d.x), kHeight - 1 - static_cast<int>(d.y)));
    EXPECT_NEAR(dust.g, 0.5f, 0.03f) << level;
    EXPECT_NEAR(dust.b, 0.5f, 0.03f) << level;
    EXPECT_NEAR(dust.r, 0.0f, 0.03f) << level;
  }
  QualitySettings::setQualityLevel(2);
}

// Dust fades out as it nears the lens: a puff filling the view from right in front of the camera
// draws no pixel and is left out of the geometry, one a little further is dimmed, one further out
// still draws whole, at every level. A second camera further off still sees the puff the near one
// leaves out.
TEST_F(RenderFixture, BillboardsFadeOutAtTheLensAndAreLeftOutThere) {
  ParticleSystem* ps = nullptr;
  buildBasicScene([&] {
    ps = stillParticles("Dust", {0, 0, 0}, 1, {0, 1, 0, 1});
  });
  camera->backgroundColor = {0, 0, 1, 1};
  const Vec3 eye = camera->transform().position();
  // Draws one fresh puff at the given depth and returns the green in the middle. The puff is
  // opaque green over blue, so that value is how much of it is left after the lens fade.
  auto puffAt = [&](float z, float size) {
    ps->clear();
    ps->startSize = size;
    ps->transform().setPosition({0, 0, z});
    ps->emit(1);
    return color(frame().pixel(kWidth / 2, kHeight / 2)).g;
  };
  for (int level = 0; level < QualitySettings::levelCount(); ++level) {
    QualitySettings::setQualityLevel(level);
    EXPECT_GT(puffAt(6.0f, 2.0f), 0.95f) << level;
    // Halfway between the distance where a billboard is gone and the one where it is whole. The
    // wide bounds ask for a partial fade without fixing its curve.
    const float dimmed = puffAt(0.5f * (kBillboardGone + kBillboardWhole), 0.6f);
    EXPECT_GT(dimmed, 0.2f) << level;
    EXPECT_LT(dimmed, 0.8f) << level;

    puffAt(0.9f * kBillboardGone, 4.0f);  // would cover the whole view
    const ScreenImage img = frame();
    int drawn = 0;
    // Counts the pixels that differ from the blue background, over the whole image and not just
    // its middle.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) drawn += img.pixel(x, y) != 0x0000ffffu;
    EXPECT_EQ(drawn, 0) << level;
  }
  QualitySettings::setQualityLevel(2);
  const Vec3 farEye = eye - Vec3(0, 0, 10);
  // Uses the puff the last round left at 0.9 of the vanishing distance. Seen from this eye alone
  // it yields no triangles. Adding an eye 10 units further back must bring them back, since
  // geometry may be dropped only when no eye needs it.
  EXPECT_TRUE(ps->drawMesh(std::span<const Vec3>(&eye, 1))->indices.empty());
  const Vec3 both[] = {eye, farEye};
  EXPECT_FALSE(ps->drawMesh(both)->indices.empty());
}

TEST_F(RenderFixture, ScreenshotWritesAPng) {
  buildBasicScene();
  camera->backgroundColor = {0, 1, 0, 1};
  system->renderFrame();
  const auto path = world.dataDir() / "shots" / "frame.png";
  ASSERT_TRUE(Screenshot::save(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto tex = Texture::fromImage(bytes);
  // Fatal on purpose: the lines below dereference the decoded image.
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), kWidth);
  EXPECT_EQ(tex->getPixel(5, 5), Vec4(0, 1, 0, 1));
}

TEST(RenderSystemNone, RunsTheGameWithoutGL) {
  TestWorld world;
  auto rs = RenderSystem::create(RenderMode::None, 640, 360);
  ASSERT_NE(rs, nullptr);
  EXPECT_FALSE(rs->hasContext());
  EXPECT_EQ(rs->rendererName(), "none");
  // The system now belongs to the engine and rs is empty, so later calls go through this
  // reference.
  auto& sys = world.engine().addModule(std::move(rs));
  world.load([] {
    auto& o = createObject("Box");
    o.addComponent<MeshRenderer>(Mesh::box(), std::make_shared<Material>());
    createObject("Cam").addComponent<Camera>();
  });
  world.step(3);
  EXPECT_TRUE(sys.readPixels().empty());
  LogCapture log;
  EXPECT_FALSE(Screenshot::save(world.dataDir() / "none.png"));
  EXPECT_TRUE(log.contains("no rendered frame"));
  Graphics::clear({1, 1, 1, 1});  // nothing to draw on; no crash
  // A zero width is refused with null, not with a system that has an empty target.
  EXPECT_EQ(RenderSystem::create(RenderMode::Headless, 0, 10), nullptr);
}

TEST(RenderSystemWindow, WithoutADisplayCreateAnswersNullAndSaysWhy) {
  if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "a display is present";
  // Capture has to begin before create, because the reason is logged during that call.
  LogCapture log;
  EXPECT_EQ(RenderSystem::create(RenderMode::Window), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Error, "RenderSystem:"));
}

TEST(RenderSystemWindow, OpensAWindowWhenADisplayIsPresent) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run to cover the window)";
  TestWorld world;
  auto rs = RenderSystem::create(RenderMode::Window, 320, 200);
  ASSERT_NE(rs, nullptr);
  auto& sys = world.engine().addModule(std::move(rs));
  EXPECT_NE(sys.window(), nullptr);
  EXPECT_FALSE(sys.shouldClose());
  world.load([] {
    auto* c = createObject("Camera").addComponent<Camera>();
    c->clearFlags = CameraClearFlags::SolidColor;
    c->backgroundColor = {1, 0, 0, 1};
  });
  world.step(2);
  const ScreenImage img = Screenshot::readPixels();
  EXPECT_EQ(img.width, 320);
  // The scene is nothing but a camera clearing to red, so any pixel would do.
  EXPECT_EQ(img.pixel(10, 10), 0xff0000ffu);
}
