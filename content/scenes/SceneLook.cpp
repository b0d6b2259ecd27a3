/*
 * Turns plain descriptions of a theme into what the engine draws with. trackLook makes the track's
 * materials from a set of surfaces, and applyLook writes sky, fog and exposure into the current
 * RenderSettings and adds the sun; the two desert functions supply one theme's values for them.
 * The settings are shared, so a later applyLook replaces an earlier one, and it has to run before
 * the tier events that scale the fog distances.
 */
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
  // With linear fog, a point 405 away is half fogged. The lowest tier multiplies both distances by
  // 0.6, giving 54 and 432.
  l.fogStart = 90.0f;
  l.fogEnd = 720.0f;
  l.exposure = 1.05f;
  return l;
}

TrackLook trackLook(const TrackSurfaces& s) {
  TrackLook t;
  t.road = surface(s.road.texture, TextureMapping::MeshUV, 1.0f, s.road.tint);
  // World mapping takes a scale, not a size: 1/6 repeats the texture every 6 units, whatever the
  // mesh's own coordinates.
  t.shoulder = surface(s.shoulder.texture, TextureMapping::WorldTop, 1.0f / 6.0f, s.shoulder.tint);
  t.wall = surface(s.wall.texture, TextureMapping::MeshUV, 1.0f, s.wall.tint);
  t.wall->setFloat("_Specular", s.wallSpecular);
  t.ramp = surface(s.ramp.texture, TextureMapping::MeshUV, 1.0f, s.ramp.tint);
  t.rampFrame = surface(textures::kMetal, TextureMapping::MeshUV, 1.0f, rgb(150, 150, 155));
  t.rampFrame->setFloat("_Specular", 0.5f);
  t.rampLip = surface(textures::kHazard, TextureMapping::MeshUV, 1.0f);
  t.sand = surface(s.sand.texture, TextureMapping::WorldTop, 1.0f / 6.0f, s.sand.tint);
  t.mud = surface(s.mud.texture, TextureMapping::WorldTop, 1.0f / 5.0f, s.mud.tint);
  t.mud->setFloat("_Specular", s.mudShine);
  t.mud->setFloat("_Shininess", 48.0f);
  for (const auto& m : {t.sand, t.mud}) {  // laid on the road: blended at their edges, never behind it
    m->blend = BlendMode::Alpha;
    m->depthOffset = 4.0f;
  }
  // groundTile is a length and is divided by, so it must not be zero.
  t.ground = surface(s.ground.texture, TextureMapping::WorldTop, 1.0f / s.groundTile, s.ground.tint);
  t.post = surface(textures::kWood, TextureMapping::WorldBox, 1.0f / 2.0f);
  t.banner = surface(textures::kChecker, TextureMapping::WorldBox, 1.0f / 1.2f);
  // Adds a much broader pattern, 1/40 against 1/6 for the sand, over the large surfaces. The loop
  // writes through the pointers, so these materials must all exist by now.
  for (const auto& m : {t.road, t.shoulder, t.wall, t.ground, t.sand}) {
    m->setTexture("_DetailTex", Textures::load(textures::kDetail));
    m->setFloat("_DetailScale", 1.0f / 40.0f);
    m->setFloat("_DetailStrength", 0.35f);
  }
  t.coin = surface(textures::kCoin, TextureMapping::MeshUV, 1.0f);
  t.coin->setFloat("_Specular", 1.2f);
  t.coin->setFloat("_Shininess", 28.0f);
  t.relief = s.relief;
  return t;
}

TrackLook desertTrackLook() {
  namespace tx = textures;
  // Designated initialisers must follow the order of the fields in TrackSurfaces. Fields not
  // named, such as groundTile and mudShine, keep their defaults. Shoulder, sand and ground share
  // one texture and differ by tint.
  return trackLook({.road = {tx::kDirtRoad, rgb(205, 180, 160)},
                    .shoulder = {tx::kSand, rgb(225, 210, 190)},
                    .wall = {tx::kRock},
                    .ramp = {tx::kWood},
                    .sand = {tx::kSand, rgb(255, 246, 235)},
                    .mud = {tx::kMud},
                    .ground = {tx::kSand},
                    .relief = {7.0f, 70.0f, 8.0f, 40.0f}});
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
  // The same colour as the sky at the horizon, so distant ground fades into it without a visible
  // edge.
  rs.fogColor = look.horizon;
  rs.fogFromSky = true;
  rs.fogStart = look.fogStart;
  rs.fogEnd = look.fogEnd;
  rs.toneMapping = true;
  rs.exposure = look.exposure;
  // The angles become the object's rotation, which gives the sunlight its direction.
  GameObject& sun = node("Directional Light", nullptr, Vec3(0, 50, 0), euler(look.sunAngles.x, look.sunAngles.y, look.sunAngles.z));
  auto* light = sun.addComponent<Light>();
  light->color = look.sunColor;
  light->intensity = look.sunIntensity;
  light->shadowStrength = look.shadowStrength;
  return sun;
}

}  // namespace content::scenes
