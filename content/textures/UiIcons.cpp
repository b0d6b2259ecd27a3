#include "content/textures/UiIcons.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <functional>
#include <string>

#include "engine/render/Texture.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace content::icons {
namespace {

constexpr int kSize = 128;

// Signed distances in the icon's square, which spans -1..1 on both axes (y up).
float circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
float box(Vec2 p, Vec2 c, Vec2 half, float round = 0.0f) {
  const Vec2 d = glm::abs(p - c) - half + Vec2(round);
  return glm::length(glm::max(d, Vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
float segment(Vec2 p, Vec2 a, Vec2 b, float width) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - width;
}
float triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Inside when on the same side of all three edges; the distance is to the nearest edge.
  auto edge = [&](Vec2 e0, Vec2 e1) {
    const Vec2 e = e1 - e0, n = glm::normalize(Vec2(e.y, -e.x));
    return glm::dot(p - e0, n);
  };
  const float s = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? 1.0f : -1.0f;
  return std::max({edge(a, b) * s, edge(b, c) * s, edge(c, a) * s});
}
float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }

using Shape = std::function<float(Vec2)>;

std::shared_ptr<Texture> draw(const Shape& shape) {
  auto tex = std::make_shared<Texture>(kSize, kSize, TextureFormat::RGBA8);
  const float pixel = 2.0f / kSize;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const Vec2 p((x + 0.5f) * pixel - 1.0f, (y + 0.5f) * pixel - 1.0f);
      const float cover = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
      tex->setPixel(x, y, {1.0f, 1.0f, 1.0f, cover});
    }
  tex->wrap = WrapMode::Clamp;
  return tex;
}

float coin(Vec2 p) {
  const float rim = cut(circle(p, {0, 0}, 0.92f), circle(p, {0, 0}, 0.74f));
  const float face = circle(p, {0, 0}, 0.62f);
  const float mark = box(p, {0, 0}, {0.12f, 0.36f}, 0.05f);
  return unite(rim, cut(face, mark));
}

float lock(Vec2 p) {
  const float body = box(p, {0, -0.3f}, {0.62f, 0.5f}, 0.12f);
  const float shackle = cut(cut(circle(p, {0, 0.28f}, 0.48f), circle(p, {0, 0.28f}, 0.3f)), box(p, {0, -0.3f}, {1, 0.58f}));
  const float hole = unite(circle(p, {0, -0.22f}, 0.12f), box(p, {0, -0.42f}, {0.05f, 0.16f}));
  return cut(unite(body, shackle), hole);
}

float gear(Vec2 p) {
  const float a = std::atan2(p.y, p.x);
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
  arc = cut(arc, triangle(p, {0, -0.05f}, {-0.7f, 1.2f}, {0.7f, 1.2f}));
  return unite(arc, segment(p, {0, 0.05f}, {0, 0.85f}, 0.1f));
}

float person(Vec2 p) {
  const float head = circle(p, {0, 0.38f}, 0.34f);
  const float shoulders = unite(circle(p, {0, -0.75f}, 0.72f), box(p, {0, -0.9f}, {0.72f, 0.2f}));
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
  for (const auto& [name, shape] : shapes) Textures::add(name, [shape] { return draw(shape); });
}

Sprite sprite(std::string_view name) { return Sprite::create(Textures::load(name)); }

Sprite tile(Vec4 color) {
  char key[48];
  std::snprintf(key, sizeof key, "ui/tile/%02x%02x%02x", static_cast<int>(color.r * 255.0f), static_cast<int>(color.g * 255.0f),
                static_cast<int>(color.b * 255.0f));
  if (!Textures::has(key))
    Textures::add(key, [color] {
      constexpr int n = 64, frame = 3;
      auto tex = std::make_shared<Texture>(n, n, TextureFormat::RGBA8);
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          const bool edge = x < frame || y < frame || x >= n - frame || y >= n - frame;
          const float light = edge ? 0.7f : 0.85f + 0.3f * static_cast<float>(y) / n;
          tex->setPixel(x, y, {std::min(color.r * light, 1.0f), std::min(color.g * light, 1.0f), std::min(color.b * light, 1.0f), 1.0f});
        }
      tex->wrap = WrapMode::Clamp;
      return tex;
    });
  return Sprite::create(Textures::load(key));
}

}  // namespace content::icons
