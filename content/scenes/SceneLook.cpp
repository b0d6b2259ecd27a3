#include "content/scenes/SceneLook.h"

#include "content/build/Builder.h"
#include "content/textures/SurfaceTextures.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace content::scenes {

SceneLook desertLook() {
  SceneLook l;
  l.horizon = rgb(200, 212, 222);
  l.zenith = rgb(38, 90, 180);
  l.below = rgb(196, 166, 122);
  l.sunAngles = {38.0f, -28.0f, 0.0f};
  l.sunColor = rgb(255, 240, 214);
  l.sunIntensity = 1.15f;
  l.sunSize = 1.6f;
  l.shadowStrength = 0.75f;
  l.skyAmbient = rgb(120, 134, 160);
  l.groundAmbient = rgb(112, 90, 66);
  l.fogStart = 90.0f;
  l.fogEnd = 720.0f;
  l.exposure = 1.05f;
  return l;
}

TrackLook desertTrackLook() {
  namespace tx = textures;
  TrackLook t;
  t.road = surface(tx::kDirtRoad, TextureMapping::MeshUV, 1.0f, rgb(205, 180, 160));
  t.shoulder = surface(tx::kSand, TextureMapping::WorldTop, 1.0f / 6.0f, rgb(225, 210, 190));
  t.wall = surface(tx::kRock, TextureMapping::MeshUV, 1.0f);
  t.ramp = surface(tx::kWood, TextureMapping::MeshUV, 1.0f);
  t.rampFrame = surface(tx::kMetal, TextureMapping::MeshUV, 1.0f, rgb(150, 150, 155));
  t.rampFrame->setFloat("_Specular", 0.5f);
  t.rampLip = surface(tx::kHazard, TextureMapping::MeshUV, 1.0f);
  t.sand = surface(tx::kSand, TextureMapping::WorldTop, 1.0f / 6.0f, rgb(255, 246, 235));
  t.mud = surface(tx::kMud, TextureMapping::WorldTop, 1.0f / 5.0f);
  t.mud->setFloat("_Specular", 0.8f);
  t.mud->setFloat("_Shininess", 48.0f);
  for (const auto& m : {t.sand, t.mud}) {  // laid on the road: blended at their edges, never behind it
    m->blend = BlendMode::Alpha;
    m->depthOffset = 4.0f;
  }
  t.ground = surface(tx::kSand, TextureMapping::WorldTop, 1.0f / 6.0f);
  t.post = surface(tx::kWood, TextureMapping::WorldBox, 1.0f / 2.0f);
  t.banner = surface(tx::kChecker, TextureMapping::WorldBox, 1.0f / 1.2f);
  for (const auto& m : {t.road, t.shoulder, t.wall, t.ground, t.sand}) {
    m->setTexture("_DetailTex", Textures::load(tx::kDetail));
    m->setFloat("_DetailScale", 1.0f / 40.0f);
    m->setFloat("_DetailStrength", 0.35f);
  }
  t.coin = surface(tx::kCoin, TextureMapping::MeshUV, 1.0f);
  t.coin->setFloat("_Specular", 1.2f);
  t.coin->setFloat("_Shininess", 28.0f);
  t.relief = {7.0f, 70.0f, 8.0f, 40.0f};
  return t;
}

GameObject& applyLook(const SceneLook& look) {
  auto& rs = RenderSettings::current();
  rs.skyColor = look.horizon;
  rs.skyGradient = true;
  rs.skyZenithColor = look.zenith;
  rs.skyGroundColor = look.below;
  rs.sunSize = look.sunSize;
  rs.ambientLight = look.skyAmbient;
  rs.ambientGroundLight = look.groundAmbient;
  rs.fog = true;
  rs.fogMode = FogMode::Linear;
  rs.fogColor = look.horizon;
  rs.fogFromSky = true;
  rs.fogStart = look.fogStart;
  rs.fogEnd = look.fogEnd;
  rs.toneMapping = true;
  rs.exposure = look.exposure;
  GameObject& sun = node("Directional Light", nullptr, Vec3(0, 50, 0), euler(look.sunAngles.x, look.sunAngles.y, look.sunAngles.z));
  auto* light = sun.addComponent<Light>();
  light->color = look.sunColor;
  light->intensity = look.sunIntensity;
  light->shadowStrength = look.shadowStrength;
  return sun;
}

}  // namespace content::scenes
