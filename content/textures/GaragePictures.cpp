/*
 * Draws the pictures as stacks of coloured distance shapes and hands them out as sprites. The
 * public functions clamp their number, turn it into a path and register a painter under that path
 * unless one is there, so the texture registry holds the only shared state. Layers are painted in
 * list order, so the order of the pushes decides what covers what. The chevrons are set pixel by
 * pixel instead, because they have to tile.
 */
#include "content/textures/GaragePictures.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "content/build/Builder.h"
#include "content/textures/Shapes.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

using namespace engine;
using namespace content::shapes;

namespace content::pictures {
namespace {

// What differs from one avatar to the next; the shoulders, face, visor and shine are the same
// shapes and colours for all of them.
struct Driver {
  Vec4 ground, helmet, stripe;
  bool stripeAcross;  // across the helmet, else along it
  bool star;
};

const Driver kDrivers[kAvatars] = {
    {rgb(40, 110, 210), rgb(220, 40, 35), rgb(255, 255, 255), false, false},
    {rgb(240, 170, 40), rgb(30, 30, 36), rgb(255, 200, 40), true, false},
    {rgb(40, 160, 80), rgb(245, 245, 245), rgb(40, 160, 80), false, true},
    {rgb(150, 60, 170), rgb(255, 210, 40), rgb(30, 30, 36), true, true},
    {rgb(200, 60, 40), rgb(40, 110, 210), rgb(255, 255, 255), true, false},
    {rgb(60, 70, 90), rgb(240, 120, 20), rgb(30, 30, 36), false, true},
};

// The stripe's shape keeps a reference to `d`, and the layers are kept until the texture is
// painted, which may be after this call returns. `d` must therefore live that long, as the rows of
// kDrivers do.
std::shared_ptr<Texture> drawDriver(const Driver& d) {
  const Vec4 visor = rgb(25, 35, 55), shine = rgb(140, 190, 240, 0.8f), skin = rgb(235, 190, 150);
  std::vector<Layer> layers = {
      {[](Vec2 p) { return circle(p, {0, 0}, 0.98f); }, d.ground},
      {[](Vec2 p) { return unite(circle(p, {0, -1.25f}, 0.85f), shapes::box(p, {0, -0.95f}, {0.62f, 0.3f})); }, rgb(50, 50, 58)},
      {[](Vec2 p) { return shapes::box(p, {0, -0.42f}, {0.16f, 0.14f}); }, skin},
      {[](Vec2 p) { return circle(p, {0, 0.12f}, 0.58f); }, d.helmet},
      {[&d](Vec2 p) {
         // Meeting the bar with the helmet's circle trims it to the helmet: the bar across reaches
         // 0.6 to each side, but at its height of 0.42 the helmet is only about 0.5 wide from the
         // middle.
         return d.stripeAcross ? meet(shapes::box(p, {0, 0.42f}, {0.6f, 0.07f}), circle(p, {0, 0.12f}, 0.58f))
                               : meet(shapes::box(p, {0, 0.3f}, {0.08f, 0.42f}), circle(p, {0, 0.12f}, 0.58f));
       },
       d.stripe},
      {[](Vec2 p) { return shapes::box(p, {0.06f, 0.02f}, {0.46f, 0.17f}, 0.14f); }, visor},
      {[](Vec2 p) { return segment(p, {-0.22f, 0.08f}, {0.12f, 0.08f}, 0.03f); }, shine},
  };
  if (d.star)
    layers.push_back({[](Vec2 p) {
                        // Two overlapping triangles, one pointing up and one down, make a
                        // six-pointed star.
                        return unite(triangle(p, {-0.55f, 0.38f}, {-0.3f, 0.38f}, {-0.43f, 0.6f}),
                                     triangle(p, {-0.55f, 0.52f}, {-0.3f, 0.52f}, {-0.43f, 0.3f}));
                      },
                      rgb(255, 230, 80)});
  return paint(layers, 128);
}

// A coin standing or lying at `c`, `r` its radius.
void coin(std::vector<Layer>& layers, Vec2 c, float r) {
  // The shapes copy `c` and `r`, since they run after this function's arguments are gone. The face
  // is laid over the darker disc at 0.82 of its radius, which leaves the rim: for a radius of
  // 0.55, a ring about 0.1 wide.
  layers.push_back({[c, r](Vec2 p) { return circle(p, c, r); }, rgb(190, 130, 20)});
  layers.push_back({[c, r](Vec2 p) { return circle(p, c, r * 0.82f); }, rgb(255, 200, 40)});
  layers.push_back({[c, r](Vec2 p) { return shapes::box(p, c, {r * 0.14f, r * 0.42f}, r * 0.05f); }, rgb(200, 140, 25)});
}

// Flat coins in a pile, `n` high, at `base`.
void stack(std::vector<Layer>& layers, Vec2 base, int n) {
  for (int i = 0; i < n; ++i) {
    // Each coin is 0.14 tall but the step is 0.13, so neighbours overlap slightly and no gap
    // shows. `base` is the centre of the lowest coin: four from -0.5 put the top one's centre at
    // -0.11.
    const Vec2 c = base + Vec2(0.0f, 0.13f * static_cast<float>(i));
    layers.push_back({[c](Vec2 p) { return shapes::box(p, c, {0.3f, 0.07f}, 0.06f); }, rgb(190, 130, 20)});
    layers.push_back({[c](Vec2 p) { return shapes::box(p, c + Vec2(0, 0.02f), {0.27f, 0.04f}, 0.04f); }, rgb(255, 200, 40)});
  }
}

std::shared_ptr<Texture> drawReward(int day) {
  std::vector<Layer> layers = {{[](Vec2 p) { return circle(p, {0, 0}, 0.98f); }, rgb(255, 240, 200, 0.25f)}};
  // Days below 1 draw the single coin; 7 and above reach the default case.
  switch (std::clamp(day, 1, kRewardPictures)) {
    case 1: coin(layers, {0, 0}, 0.55f); break;
    case 2:
      coin(layers, {-0.25f, 0.1f}, 0.45f);
      coin(layers, {0.25f, -0.15f}, 0.45f);
      break;
    case 3:
      stack(layers, {-0.3f, -0.5f}, 4);
      coin(layers, {0.3f, -0.1f}, 0.42f);
      break;
    case 4:
      stack(layers, {-0.38f, -0.55f}, 5);
      stack(layers, {0.3f, -0.55f}, 3);
      coin(layers, {0.1f, 0.35f}, 0.35f);
      break;
    case 5:  // a bag of coins
      layers.push_back({[](Vec2 p) { return unite(circle(p, {0, -0.2f}, 0.62f), triangle(p, {-0.3f, 0.35f}, {0.3f, 0.35f}, {0, 0.0f})); },
                        rgb(150, 100, 55)});
      layers.push_back({[](Vec2 p) { return shapes::box(p, {0, 0.42f}, {0.3f, 0.08f}, 0.05f); }, rgb(110, 70, 40)});
      coin(layers, {0, -0.25f}, 0.3f);
      break;
    case 6:  // a heap with coins on top
      // The circle's top is at 0.2, and the box cuts away all below -0.7, leaving a mound with a
      // flat foot.
      layers.push_back({[](Vec2 p) { return cut(circle(p, {0, -0.75f}, 0.95f), shapes::box(p, {0, -1.2f}, {1, 0.5f})); },
                        rgb(230, 170, 30)});
      coin(layers, {-0.35f, -0.05f}, 0.3f);
      coin(layers, {0.3f, 0.0f}, 0.32f);
      coin(layers, {0.0f, 0.3f}, 0.3f);
      break;
    default:  // a chest, open, full of gold
      layers.push_back({[](Vec2 p) { return shapes::box(p, {0, -0.3f}, {0.7f, 0.38f}, 0.06f); }, rgb(130, 80, 40)});
      // The gold spans 0.06 to 0.38, just overlapping the chest's top at 0.08 and the lid's lower
      // edge at 0.37, so no background shows between them. The coins come last to lie over the lid
      // as well.
      layers.push_back({[](Vec2 p) { return shapes::box(p, {0, 0.22f}, {0.66f, 0.16f}, 0.12f); }, rgb(255, 200, 40)});
      layers.push_back({[](Vec2 p) { return shapes::box(p, {0, 0.55f}, {0.72f, 0.18f}, 0.06f); }, rgb(150, 95, 50)});
      layers.push_back({[](Vec2 p) { return shapes::box(p, {0, -0.3f}, {0.1f, 0.12f}, 0.03f); }, rgb(230, 200, 80)});
      coin(layers, {-0.35f, 0.3f}, 0.18f);
      coin(layers, {0.3f, 0.32f}, 0.2f);
      break;
  }
  return paint(layers, 128);
}

// Makes the picture on first use under `path`, and shares it after.
Sprite picture(const std::string& path, std::function<std::shared_ptr<Texture>()> make) {
  // A path already registered keeps its first painter and `make` is dropped, so each different
  // picture needs a path of its own.
  if (!Textures::has(path)) Textures::add(path, std::move(make));
  return Sprite::create(Textures::load(path));
}

}  // namespace

Sprite avatar(int index) {
  // Clamped before the path is built, so that numbers out of range share an entry: -1 gives
  // Avatar0 and 9 gives Avatar5.
  const int i = std::clamp(index, 0, kAvatars - 1);
  return picture("Garage/Avatar" + std::to_string(i), [i] { return drawDriver(kDrivers[i]); });
}

Sprite dayReward(int day) {
  const int d = std::clamp(day, 1, kRewardPictures);
  return picture("Garage/DayReward" + std::to_string(d), [d] { return drawReward(d); });
}

std::shared_ptr<Texture> chevrons() {
  const char* path = "Garage/Chevrons";
  if (!Textures::has(path))
    Textures::add(path, [] {
      constexpr int w = 64, h = 16;
      auto tex = std::make_shared<Texture>(w, h, TextureFormat::RGBA8);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Arrows pointing along +u: a stripe's edge leans with the distance from the middle row.
          const int lean = std::abs(y - h / 2);
          // Bands 8 wide alternate, and their period of 16 fits the width of 64 four times, so the
          // ends join. A yellow band covers x 16 to 23 in the middle row but 12 to 19 four rows
          // away, which puts the tip ahead.
          const bool yellow = ((x + lean) / 8) % 2 == 0;
          tex->setPixel(x, y, yellow ? rgb(255, 190, 30) : rgb(25, 25, 28));
        }
      tex->wrap = WrapMode::Repeat;
      return tex;
    });
  return Textures::load(path);
}

}  // namespace content::pictures
