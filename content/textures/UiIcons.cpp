/*
 * Each icon is a function from a point to a signed distance, negative inside, built by uniting
 * simple shapes and cutting others out of them. registerIcons() ties these functions to "ui/"
 * names, and sprite() then loads a texture by name, so registration has to come first for the
 * icons. tile() needs no such step: it registers a framed square for its colour on first request
 * and loads it by a key made from that colour.
 */
#include "content/textures/UiIcons.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "content/textures/Shapes.h"
#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace content::icons {
namespace {

constexpr int kSize = 128;

using namespace shapes;

// The fill is opaque white, so an icon's form comes from its shape alone.
std::shared_ptr<Texture> draw(const Shape& shape) { return paint({{shape, Vec4(1.0f)}}, kSize); }

float coin(Vec2 p) {
  const float rim = cut(circle(p, {0, 0}, 0.92f), circle(p, {0, 0}, 0.74f));
  const float face = circle(p, {0, 0}, 0.62f);
  const float mark = box(p, {0, 0}, {0.12f, 0.36f}, 0.05f);
  return unite(rim, cut(face, mark));
}

float lock(Vec2 p) {
  const float body = box(p, {0, -0.3f}, {0.62f, 0.5f}, 0.12f);
  // Taking the box out of the ring removes its lower part and leaves the arch.
  const float shackle = cut(cut(circle(p, {0, 0.28f}, 0.48f), circle(p, {0, 0.28f}, 0.3f)), box(p, {0, -0.3f}, {1, 0.58f}));
  const float hole = unite(circle(p, {0, -0.22f}, 0.12f), box(p, {0, -0.42f}, {0.05f, 0.16f}));
  return cut(unite(body, shackle), hole);
}

float gear(Vec2 p) {
  const float a = std::atan2(p.y, p.x);
  // The cosine peaks eight times a turn, giving eight teeth: the radius is 0.86 where it exceeds
  // 0.2 and 0.72 between. A whole number of teeth also hides the jump of atan2 from pi to -pi.
  const float teeth = 0.72f + 0.14f * (std::cos(a * 8.0f) > 0.2f ? 1.0f : 0.0f);
  const float outline = glm::length(p) - teeth;
  return cut(outline, circle(p, {0, 0}, 0.3f));
}

float wheel(Vec2 p) {
  const float ring = cut(circle(p, {0, 0}, 0.95f), circle(p, {0, 0}, 0.76f));
  const float hub = circle(p, {0, 0}, 0.22f);
  float spokes = segment(p, {-0.8f, 0.05f}, {0.8f, 0.05f}, 0.1f);
  spokes = unite(spokes, segment(p, {0, 0}, {0, -0.8f}, 0.1f));
  return unite(unite(ring, hub), spokes);
}

float pedal(Vec2 p) {
  float d = box(p, {0, 0}, {0.62f, 0.92f}, 0.18f);
  for (float y : {-0.55f, -0.2f, 0.15f, 0.5f}) d = cut(d, box(p, {0, y}, {0.42f, 0.06f}, 0.04f));
  return d;
}

float play(Vec2 p) { return triangle(p, {-0.5f, -0.7f}, {-0.5f, 0.7f}, {0.75f, 0.0f}); }

float advert(Vec2 p) {
  const float screen = cut(box(p, {0, 0.05f}, {0.9f, 0.62f}, 0.14f), box(p, {0, 0.05f}, {0.76f, 0.48f}, 0.06f));
  const float stand = box(p, {0, -0.75f}, {0.4f, 0.07f}, 0.04f);
  return unite(unite(screen, stand), triangle(p, {-0.22f, -0.2f}, {-0.22f, 0.3f}, {0.28f, 0.05f}));
}

float power(Vec2 p) {
  float arc = cut(circle(p, {0, -0.05f}, 0.78f), circle(p, {0, -0.05f}, 0.6f));
  // The wedge's tip sits at the ring's centre, opening a gap at the top. The stroke is united
  // afterwards so that this cut can't remove it.
  arc = cut(arc, triangle(p, {0, -0.05f}, {-0.7f, 1.2f}, {0.7f, 1.2f}));
  return unite(arc, segment(p, {0, 0.05f}, {0, 0.85f}, 0.1f));
}

float person(Vec2 p) {
  const float head = circle(p, {0, 0.38f}, 0.34f);
  const float shoulders = unite(circle(p, {0, -0.75f}, 0.72f), box(p, {0, -0.9f}, {0.72f, 0.2f}));
  // The cutting circle shares the head's centre but is 0.1 larger, which leaves a clear band of
  // that width around the head.
  return unite(head, cut(shoulders, circle(p, {0, 0.38f}, 0.44f)));
}

}  // namespace

void registerIcons() {
  const std::pair<const char*, Shape> shapes[] = {
      {"ui/coin", coin},
      {"ui/lock", lock},
      {"ui/gear", gear},
      {"ui/left", [](Vec2 p) { return triangle(p, {0.6f, -0.8f}, {0.6f, 0.8f}, {-0.7f, 0.0f}); }},
      {"ui/right", [](Vec2 p) { return triangle(p, {-0.6f, -0.8f}, {-0.6f, 0.8f}, {0.7f, 0.0f}); }},
      {"ui/wheel", wheel},
      {"ui/pedal", pedal},
      {"ui/play", play},
      {"ui/advert", advert},
      {"ui/power", power},
      {"ui/person", person},
      {"ui/disc", [](Vec2 p) { return circle(p, {0, 0}, 0.96f); }},
  };
  // The shape is captured by value because the array is gone once this function returns.
  for (const auto& [name, shape] : shapes) Textures::add(name, [shape] { return draw(shape); });
}

Sprite sprite(std::string_view name) { return Sprite::create(Textures::load(name)); }

// The key holds red, green and blue truncated to bytes, so 0.5 becomes 127, or 7f. Colours that
// agree in those bytes share the tile painted first; alpha plays no part, and the pixels are
// opaque.
Sprite tile(Vec4 color) {
  char key[48];
  std::snprintf(key, sizeof key, "ui/tile/%02x%02x%02x", static_cast<int>(color.r * 255.0f), static_cast<int>(color.g * 255.0f),
                static_cast<int>(color.b * 255.0f));
  if (!Textures::has(key))
    Textures::add(key, [color] {
      constexpr int n = 64, frame = 3;
      // Painted when first drawn, like the icons.
      auto tex = Texture::painted(n, n, TextureFormat::RGBA8, false, [color](Texture& out) {
        for (int y = 0; y < n; ++y)
          for (int x = 0; x < n; ++x) {
            const bool edge = x < frame || y < frame || x >= n - frame || y >= n - frame;
            // Inside the frame the factor climbs with y from about 0.86 at row 3 to 1.13 at row
            // 60, hence the clamp to 1 below.
            const float light = edge ? 0.7f : 0.85f + 0.3f * static_cast<float>(y) / n;
            out.setPixel(x, y, {std::min(color.r * light, 1.0f), std::min(color.g * light, 1.0f), std::min(color.b * light, 1.0f), 1.0f});
          }
      });
      tex->wrap = WrapMode::Clamp;
      return tex;
    });
  return Sprite::create(Textures::load(key));
}

}  // namespace content::icons
